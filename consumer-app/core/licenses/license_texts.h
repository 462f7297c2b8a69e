#pragma once

#include <array>
#include <string_view>

namespace vell::license_texts {

// One shipped licence: the package labels it covers (one or two; an empty label is unused) and
// its text asset below the app's assets. Labels are shown as they stand.
struct ShippedLicense {
    std::array<std::string_view, 2> packages;
    std::string_view asset;
};

// In the order the licence page lists them: the tunnel components and the helper's runtime and
// libraries first, then the app's own.
inline constexpr std::array<ShippedLicense, 13> kShipped{{
    {{"Flag icons"}, "assets/licenses/Flag-Icons-MIT.txt"},
    {{"WireGuard Android tunnel"}, "assets/licenses/WireGuard-Apache-2.0.txt"},
    {{"wireguard-go"}, "assets/licenses/WireGuard-Go-MIT.txt"},
    {{"WireGuard Windows"}, "assets/licenses/WireGuard-Windows-MIT.txt"},
    {{"WireGuard Apple"}, "assets/licenses/WireGuard-Apple-MIT.txt"},
    {{"GCC runtime libraries", "mingw-w64 runtime"}, "assets/licenses/Windows-Helper-Runtime.txt"},
    {{"libsodium", "JSON for Modern C++"}, "assets/licenses/Helper-Libraries.txt"},
    {{"Qt"}, "assets/licenses/Qt-LGPL-3.0.txt"},
    {{"QCoro"}, "assets/licenses/QCoro-MIT.txt"},
    {{"QtKeychain"}, "assets/licenses/QtKeychain-BSD-2-Clause.txt"},
    {{"OpenSSL"}, "assets/licenses/OpenSSL-Apache-2.0.txt"},
    {{"Inter font"}, "assets/licenses/Inter-OFL-1.1.txt"},
    {{"Material icons"}, "assets/licenses/Material-Icons-Apache-2.0.txt"},
}};

inline constexpr char kUnreadable[] = "Could not load the license text %1.";

} // namespace vell::license_texts
