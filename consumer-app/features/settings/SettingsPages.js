.pragma library

// Opening the settings feature's pages and its appearance dialog from any page. A page opens on
// the nearest page stack (a StackView) above the item it is opened from.

function navigatorOf(item) {
    for (let candidate = item; candidate; candidate = candidate.parent) {
        if (typeof candidate.push === "function" && typeof candidate.pop === "function"
                && candidate.depth !== undefined)
            return candidate
    }
    return null
}

// The nearest item above `item` that shows snack bars (a SnackBarHost), or null.
function snackBarHostOf(item) {
    for (let candidate = item; candidate; candidate = candidate.parent) {
        if (typeof candidate.showSnackBar === "function")
            return candidate
    }
    return null
}

function openShieldDetails(context) {
    const navigator = navigatorOf(context)
    return navigator ? navigator.push(Qt.resolvedUrl("ShieldScreen.qml")) : null
}

function openLegalDocument(context, document) {
    const navigator = navigatorOf(context)
    return navigator ? navigator.push(Qt.resolvedUrl("LegalScreen.qml"), { document: document })
                     : null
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
        snackBarHost: snackBarHostOf(context)
    })
}
