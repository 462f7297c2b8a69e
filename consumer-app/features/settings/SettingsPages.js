.pragma library
.import "pages.js" as Pages

// Opening the settings feature's pages (on the window's page stack, pages.js) and its appearance
// dialog from any page.

function openShieldDetails(context) {
    return Pages.open(context, Qt.resolvedUrl("ShieldScreen.qml"), {}, null)
}

function openLegalDocument(context, document) {
    return Pages.open(context, Qt.resolvedUrl("LegalScreen.qml"), { document: document }, null)
}

function openLicenses(context) {
    return Pages.open(context, Qt.resolvedUrl("LicensesScreen.qml"), {}, null)
}

// The privacy page in consent mode. Once the user agreed and the consent is recorded (which
// loads the catalog), `agreed` runs, if given; closed any other way, nothing changes.
function askConsent(context, controller, agreed) {
    return Pages.open(context, Qt.resolvedUrl("PrivacyScreen.qml"), { consentMode: true }, result => {
        if (result !== true || controller.deleting)
            return
        controller.acceptDisclosure(answer => {
            if (answer.ok && agreed)
                agreed()
        })
    })
}

function openPrivacy(context) {
    return Pages.open(context, Qt.resolvedUrl("PrivacyScreen.qml"), {}, null)
}

// The onboarding form with the stored persona; a chosen persona is saved through the controller and the
// page closes once the save went through.
function editPersona(context, controller) {
    return Pages.open(context, Qt.resolvedUrl("PersonaScreen.qml"),
                      { controller: controller }, null)
}

// Shows the appearance dialog over the window of `context` and returns it. A chosen value is
// applied through the controller; a failed write shows a snack bar on the host that was found
// before anything was waited for, if it is still shown.
function showAppearanceChooser(context, controller) {
    const component = Qt.createComponent(Qt.resolvedUrl("AppearanceChooser.qml"))
    if (component.status !== 1 /* Component.Ready */)
        return null
    let root = context
    while (root.parent)
        root = root.parent
    return component.createObject(root, {
        parent: root,
        controller: controller,
        snackBarHost: Pages.snackBarHostOf(context)
    })
}
