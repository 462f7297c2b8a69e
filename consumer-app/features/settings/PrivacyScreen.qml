import QtQuick
import VellVPN

// The disclosure as a page of its own. In consent mode it closes with true when the user
// agrees and with false on "Not now"; otherwise "Done" closes it.
StackPage {
    id: screen

    property bool consentMode: false

    objectName: "privacy-screen"
    title: PrivacyTexts.screenTitle

    PrivacyDisclosure {
        id: disclosure
        anchors.fill: parent
        consentMode: screen.consentMode
        accept: done => {
            done();
            screen.close(true);
        }
        decline: () => screen.close(false)
    }
}
