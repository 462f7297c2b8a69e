import QtQuick
import QtQuick.Layouts
import VellVPN
import "pages.js" as Pages

// The shell: lays out what the controller's shell state says the window shows (start-up view,
// disclosure, onboarding or the three main pages) and the navigation for the window's width,
// refreshes when the window becomes active again and passes the main button to the controller.
Item {
    id: root

    required property AppController controller
    // The selected main page: 0 Home, 1 Locations, 2 Settings. Lives as long as the window.
    property int _pageIndex: 0
    // Stand-ins for the pages in the shell's slots; the QML tests put simple pages of their own
    // in them. Without one, a slot builds its screen from its file.
    property Component homePage: null
    property Component locationsPage: null
    property Component settingsPage: null
    property Component onboardingPage: null
    readonly property var _screen: ({ controller: root.controller })

    readonly property bool _desktop: controller.isDesktopPlatform
    readonly property bool wide: _desktop && width >= ShellTexts.wideFrom
    readonly property bool navigation: controller.shell.navigation
    // What the window shows: a ShellState content.
    readonly property int content: controller.shell.content
    // Where the window's messages float: the content beside the rail and above the bottom bar.
    readonly property Item messageArea: area
    readonly property var destinations: [
        { key: "home", label: ShellTexts.home, icon: "outlined/home", selectedIcon: "filled/home" },
        { key: "locations", label: ShellTexts.locations, icon: "outlined/language",
          selectedIcon: "outlined/language" },
        { key: "settings", label: ShellTexts.settings, icon: "outlined/settings",
          selectedIcon: "outlined/settings" }
    ]
    // The window was left after the start had ended: becoming active again is a return to it.
    // Activations during the start (the first one, a window manager's focus changes) are not,
    // so a start fetches the catalog once.
    property bool _leftAfterStart: false

    // The main button; when consent is missing, it is asked on the privacy page, then the
    // connection starts.
    function _toggle() {
        const c = root.controller;
        if (!c.toggle())
            SettingsPages.askConsent(root, c, () => c.connect(null));
    }

    // The window became active again.
    function _resumed() {
        root.controller.refresh(null);
    }

    // The window was left (false) or became active (true).
    function _activeChanged(active) {
        if (!active) {
            root._leftAfterStart = root.controller.choices.initialized
                                   && !root.controller.catalog.loading;
            return;
        }
        if (root._leftAfterStart)
            root._resumed();
        root._leftAfterStart = false;
    }

    Component.onCompleted: root.controller.initialize(null)

    Connections {
        target: root.Window.window
        function onActiveChanged() {
            root._activeChanged(root.Window.window.active);
        }
    }

    PageBody {
        anchors.fill: parent

        Item {
            NavigationRail {
                id: rail
                objectName: "navigation-rail"
                visible: root.wide && root.navigation
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: visible ? implicitWidth : 0
                destinations: root.destinations
                currentIndex: root._pageIndex
                onChosen: index => root._pageIndex = index
            }
            Divider {
                id: divider
                objectName: "navigation-divider"
                vertical: true
                visible: rail.visible
                anchors.left: rail.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: visible ? implicitWidth : 0
            }
            Item {
                id: area
                anchors.left: divider.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: bar.visible ? bar.top : parent.bottom

                Item {
                    id: column
                    objectName: "shell-content"
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root._desktop ? Math.min(area.width, root.controller.choices.persona
                                                                === ChoicesState.Unchosen
                                                                ? ShellTexts.widthBeforeOnboarding
                                                                : ShellTexts.widthAfterOnboarding)
                                         : area.width

                    ColumnLayout {
                        objectName: "startup-view"
                        visible: root.content === ShellState.Startup
                        anchors.centerIn: parent
                        spacing: 24

                        Shield {
                            Layout.alignment: Qt.AlignHCenter
                        }
                        Wordmark {
                            Layout.alignment: Qt.AlignHCenter
                            size: 30
                        }
                        ProgressRing {
                            Layout.alignment: Qt.AlignHCenter
                            strokeWidth: 2
                            Accessible.name: ShellTexts.starting
                        }
                    }
                    PageSlot {
                        objectName: "disclosure-slot"
                        anchors.fill: parent
                        shown: root.content === ShellState.Disclosure
                        page: "PrivacyDisclosure.qml"
                        properties: ({
                            consentMode: true,
                            accept: done => root.controller.acceptDisclosure(done),
                            decline: () => root.controller.deferConsent()
                        })
                    }
                    PageSlot {
                        id: onboarding
                        objectName: "onboarding-slot"
                        anchors.fill: parent
                        shown: root.content === ShellState.Onboarding
                        page: "OnboardingScreen.qml"
                        standIn: root.onboardingPage
                    }
                    StackLayout {
                        objectName: "main-pages"
                        anchors.fill: parent
                        visible: root.content === ShellState.Main
                        currentIndex: root._pageIndex

                        PageSlot {
                            id: home
                            objectName: "home-slot"
                            shown: root.content === ShellState.Main
                            page: "HomeScreen.qml"
                            properties: root._screen
                            standIn: root.homePage
                        }
                        PageSlot {
                            id: locations
                            objectName: "locations-slot"
                            shown: root.content === ShellState.Main
                            page: "LocationsScreen.qml"
                            properties: root._screen
                            standIn: root.locationsPage
                        }
                        PageSlot {
                            id: settings
                            objectName: "settings-slot"
                            shown: root.content === ShellState.Main
                            page: "SettingsScreen.qml"
                            properties: root._screen
                            standIn: root.settingsPage
                        }
                    }
                }
            }
            NavigationBar {
                id: bar
                objectName: "navigation-bar"
                visible: !root.wide && root.navigation
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                destinations: root.destinations
                currentIndex: root._pageIndex
                onChosen: index => root._pageIndex = index
            }
        }
    }

    Connections {
        target: home.item
        ignoreUnknownSignals: true
        function onChooseLocation() {
            root._pageIndex = 1;
        }
        function onToggleConnection() {
            root._toggle();
        }
    }
    // The first-run form: its choice is stored, then Home is selected.
    Connections {
        target: onboarding.item
        ignoreUnknownSignals: true
        function onSubmit(persona, done) {
            const host = Pages.snackBarHostOf(root);
            root.controller.completeOnboarding(persona, answer => {
                root._pageIndex = 0;
                done(answer);
                if (!answer.ok && host)
                    host.showSnackBar(OnboardingTexts.saveFailed, OnboardingTexts.saveFailedMs);
            });
        }
    }
    Connections {
        target: locations.item
        ignoreUnknownSignals: true
        function onSelected() {
            root._pageIndex = 0;
        }
    }
}
