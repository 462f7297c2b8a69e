import QtQuick

// A stand-in for AppController with the same QML surface, for screens under test: tests set its
// properties and decide when and how each operation answers. Every call is recorded; an
// operation's callback is held in `pending` until answer() is called.
QtObject {
    id: controller

    property bool initialized: true
    property bool loading: false
    property bool disclosureAccepted: true
    property bool consentDeferred: false
    property bool deleting: false
    property bool busy: false
    property string appearanceName: "system"
    property string statusPhase: "disconnected"
    property string statusMessage: ""
    property bool statusHasMessage: false
    property var statusHandshakeAt: null
    property bool statusEstablished: statusPhase === "connected" && statusHandshakeAt !== null
    property string persona: "gaming"
    property var endpoints: []
    property string selectedEndpointId: ""
    property var selectedEndpoint: null
    property string loadError: ""
    property bool isDesktopPlatform: true
    property string supportEmail: "support@vellvpn.invalid"
    property string versionLine: "VellVPN 0.4.2"
    readonly property var appearanceOptions: [
        { name: "system", title: "Use device setting",
          description: "Follow the light or dark theme on your device." },
        { name: "light", title: "Light", description: "Light backgrounds with dark text." },
        { name: "dark", title: "Dark", description: "Dark backgrounds with light text." }
    ]

    property var calls: []
    property var pending: []

    function _record(name, args, callback) {
        calls = calls.concat([name + (args === undefined ? "" : " " + args)])
        pending = pending.concat([{ name: name, args: args, callback: callback }])
    }

    // Answers the oldest pending operation of that name.
    function answer(name, ok, error) {
        for (let i = 0; i < pending.length; ++i) {
            if (pending[i].name !== name)
                continue
            const call = pending[i]
            pending = pending.slice(0, i).concat(pending.slice(i + 1))
            if (name === "setAppearance" && ok)
                appearanceName = call.args
            if (call.callback)
                call.callback({ ok: ok, value: undefined, error: error || "" })
            return true
        }
        return false
    }

    function reset() {
        calls = []
        pending = []
    }

    function refresh(callback) { _record("refresh", undefined, callback) }
    function setAppearance(name, callback) { _record("setAppearance", name, callback) }
    function connect(callback) { _record("connect", undefined, callback) }
    function disconnect(callback) { _record("disconnect", undefined, callback) }
    function select(id, callback) { _record("select", id, callback) }
}
