.pragma library

// Pages on top of the shell. Every page lives on the window's one page stack; a view opens a
// page from wherever it sits and learns how it was closed.

// The page stack that holds `item`, or null.
function stackOf(item) {
    for (let p = item; p; p = p.parent) {
        if (p.objectName === "page-stack")
            return p;
    }
    return null;
}

// The nearest item above `item` that shows snack bars (a SnackBarHost), or null.
function snackBarHostOf(item) {
    for (let candidate = item; candidate; candidate = candidate.parent) {
        if (typeof candidate.showSnackBar === "function")
            return candidate;
    }
    return null;
}

// Pushes `component` (a StackPage) with `properties` on the stack that holds `from`. `done` is
// called exactly once, with the result the page closed with, or undefined when it was closed
// without one (its back button, Escape, or removed from the stack by anything else).
function open(from, component, properties, done) {
    const stack = stackOf(from);
    const page = stack ? stack.push(component, properties || {}) : null;
    if (!page) {
        if (done)
            Qt.callLater(done, undefined);
        return null;
    }
    page.done = done || null;
    return page;
}
