#pragma once

#include "handle_windows.h"
#include "result.h"

#include <windows.h>

#include <memory>
#include <string>

namespace vell {

// Protected DACL: full access for Local System and Administrators only. Used for the global
// mutex, the runtime directory and the configuration file.
inline constexpr const wchar_t* adminOnlySddl = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";

// A self-relative security descriptor parsed from SDDL, with attributes whose handles are
// not inheritable.
class securityDescriptor {
public:
    static result<std::unique_ptr<securityDescriptor>> fromSddl(const std::wstring& sddl);

    SECURITY_ATTRIBUTES* attributes() { return &_attributes; }
    // The DACL in SDDL text, the form a directory's DACL is compared in.
    result<std::wstring> daclText() const;

private:
    localMemory<PSECURITY_DESCRIPTOR> _sd;
    SECURITY_ATTRIBUTES _attributes{};
};

result<std::wstring> daclText(PSECURITY_DESCRIPTOR sd);

// The string form (S-1-...) of the user of this process's token.
result<std::wstring> currentUserSid();

} // namespace vell
