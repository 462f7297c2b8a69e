#pragma once

#include "controller_fixture.h"
#include "desktop_integration.h"
#include "desktop_view.h"

#include <chrono>
#include <functional>
#include <memory>

namespace vell::test {

// The controller's cases in a desktop of their own: the tray host cleared of earlier trays, and
// the system around the app played by the case.
class DesktopTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        TrayView::reset();
        system = std::make_unique<DesktopSystem>();
    }
    void TearDown() override {
        system.reset();
        ControllerTest::TearDown();
    }
    // The integration's services over the case's system: exit stands in for the app's quit.
    DesktopIntegration::Services services(std::function<void()> exit,
                                          std::chrono::milliseconds quitLimit) const {
        return {system->channels(), std::move(exit), quitLimit};
    }

    std::unique_ptr<DesktopSystem> system;
};

} // namespace vell::test
