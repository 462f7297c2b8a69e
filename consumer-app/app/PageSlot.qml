import QtQuick

// A place of the shell for one screen, built when the place is shown: until then none of the
// screen's QML types is loaded, so the window's first frame waits only for what it shows. The
// screen gets `properties` as it is built (a screen reads its controller while it builds);
// `standIn`, when given, is built instead (the QML tests' simple pages), given the same properties.
Loader {
    id: slot

    property bool shown: false
    property url page
    property var properties: ({})
    property Component standIn: null
    property bool _complete: false

    function _build() {
        if (!slot.shown)
            slot.sourceComponent = null;
        else if (slot.standIn)
            slot.sourceComponent = slot.standIn;
        else
            slot.setSource(slot.page, slot.properties);
    }

    // A stand-in gets the same properties once built.
    onLoaded: {
        if (slot.standIn)
            Object.assign(slot.item, slot.properties);
    }
    onShownChanged: {
        if (slot._complete)
            slot._build();
    }
    Component.onCompleted: {
        slot._complete = true;
        slot._build();
    }
}
