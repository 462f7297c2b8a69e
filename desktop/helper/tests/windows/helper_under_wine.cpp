// The helper program with one stand-in: Wine derives directory DACLs from Unix modes, so the
// runtime directory's DACL read reports the descriptor the engine set. Everything else is the
// real program.
#include "platform_windows.h"
#include "security_windows.h"
#include <windows.h>

namespace {

class wineHost final : public vell::windowsHost {
public:
    vell::result<bool> elevated() override { return vell::systemHost().elevated(); }
    vell::result<std::wstring> ownExecutable() override {
        return vell::systemHost().ownExecutable();
    }
    vell::result<std::wstring> programFiles() override { return vell::systemHost().programFiles(); }
    vell::result<std::wstring> directoryDacl(const std::wstring&) override {
        auto sd = vell::securityDescriptor::fromSddl(vell::adminOnlySddl);
        if (!sd.ok()) return vell::result<std::wstring>::failure(sd.err);
        return sd.value->daclText();
    }
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wineHost host;
    vell::windowsPlatform p(host, vell::runasStarter());
    return vell::helperMain(vell::programArguments(), p);
}
