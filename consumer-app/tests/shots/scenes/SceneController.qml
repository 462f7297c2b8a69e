import QtQml

// The controller's fields as a scene sets them; operations do nothing.
QtObject {
    property bool initialized: true
    property bool loading: false
    property bool disclosureAccepted: true
    property bool consentDeferred: false
    property bool deleting: false
    property bool busy: false
    property bool statusEstablished: false
    property string persona: "gaming"
    property string appearanceName: "system"
    readonly property bool isDesktopPlatform: true

    function initialize(done) {}
    function refresh(done) {}
    function deferConsent() {}
    function acceptDisclosure(done) {}
    function completeOnboarding(persona, done) {}
    function connect(done) {}
    function disconnect(done) {}
}
