#pragma once

#include "controller_fixture.h"
#include "tray_view.h"

namespace vell::test {

// The controller's cases with the desktop's tray host cleared of earlier trays.
class DesktopTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        TrayView::reset();
    }
};

} // namespace vell::test
