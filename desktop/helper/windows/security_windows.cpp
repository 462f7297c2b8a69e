/*
 * Turns SDDL text into a security descriptor owned by localMemory and wraps it in
 * SECURITY_ATTRIBUTES for creating kernel objects. It also turns descriptors, and the user of this
 * process's token, back into SDDL or SID text. Each Windows failure comes back as a result
 * carrying lastError, which is taken right after the failing call.
 */
#include "security_windows.h"

#include "text_windows.h"

#include <sddl.h>

#include <vector>

namespace vell {

result<std::unique_ptr<securityDescriptor>> securityDescriptor::fromSddl(const std::wstring& sddl) {
    auto out = std::unique_ptr<securityDescriptor>(new securityDescriptor);
    // The descriptor is written straight into _sd, and the attributes point into it, so they stay
    // valid only as long as this object lives.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              out->_sd.out(), nullptr))
        return result<std::unique_ptr<securityDescriptor>>::failure(lastError());
    // With bInheritHandle FALSE, handles created with these attributes are kept out of child
    // processes.
    out->_attributes.nLength = sizeof(SECURITY_ATTRIBUTES);
    out->_attributes.lpSecurityDescriptor = out->_sd.get();
    out->_attributes.bInheritHandle = FALSE;
    return result<std::unique_ptr<securityDescriptor>>{std::move(out), {}};
}

result<std::wstring> securityDescriptor::daclText() const {
    return vell::daclText(_sd.get());
}

result<std::wstring> daclText(PSECURITY_DESCRIPTOR sd) {
    localMemory<LPWSTR> text;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
            sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, text.out(), nullptr))
        return result<std::wstring>::failure(lastError());
    return {std::wstring(text.get()), {}};
}

result<std::wstring> currentUserSid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
        return result<std::wstring>::failure(lastError());
    ownedHandle token(raw);
    DWORD size = 0;
    // This first call only measures: it fails by design and fills in size. A size of zero means it
    // failed for some other reason.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return result<std::wstring>::failure(lastError());
    // DWORD-aligned storage for the variable-length TOKEN_USER.
    std::vector<DWORD> buffer(size / sizeof(DWORD) + 1);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return result<std::wstring>::failure(lastError());
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    localMemory<LPWSTR> text;
    // ConvertSidToStringSidW allocates the text, and localMemory owns it. The wstring copies it
    // out before the memory is released.
    if (!ConvertSidToStringSidW(user->User.Sid, text.out()))
        return result<std::wstring>::failure(lastError());
    return {std::wstring(text.get()), {}};
}

} // namespace vell
