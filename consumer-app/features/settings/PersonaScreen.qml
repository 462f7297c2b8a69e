import QtQuick
import VellVPN
import "pages.js" as Pages

// The persona page: the onboarding form with the stored persona, on a page without a
// title bar. A saved choice closes the page if it is still shown; a failed save leaves the
// stored persona as it was, keeps the page open and says so in the window's message area.
StackPage {
    id: page

    required property var controller

    objectName: "persona-screen"
    showsTitleBar: false

    OnboardingScreen {
        anchors.fill: parent
        current: page.controller.persona
        onSubmit: (persona, done) => {
            const host = Pages.snackBarHostOf(page);
            page.controller.completeOnboarding(persona, answer => {
                done(answer);
                if (answer.ok)
                    page.close(true);
                else if (host)
                    host.showSnackBar(OnboardingTexts.saveFailed, OnboardingTexts.saveFailedMs);
            });
        }
    }
}
