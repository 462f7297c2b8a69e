#pragma once

namespace vell {

// Makes the app's text font the application default; call once the application object exists.
void useAppFont();

} // namespace vell
