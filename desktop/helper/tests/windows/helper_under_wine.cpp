// The helper program with two stand-ins: Wine derives directory DACLs from Unix modes, so the
// runtime directory's DACL read reports the descriptor the engine set; and Wine's CNG has no
// curve25519, so the device key check takes every key of the right length, as X25519 itself
// does (it clamps any 32 bytes into a valid private key). Everything else is the real program.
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

class clampingX25519 final : public vell::x25519 {
public:
    bool acceptsPrivateKey(const vell::keyBytes32&) const override { return true; }
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wineHost host;
    vell::windowsPlatform p(host, vell::runasStarter());
    const clampingX25519 crypto;
    return vell::helperMain(vell::programArguments(), p, crypto);
}
