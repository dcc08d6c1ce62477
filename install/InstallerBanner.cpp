// SPDX-License-Identifier: MIT
// The first screen: the maker banner sliding in, the blinking title, and
// the wait for ENTER.

#include <string>

#include "Installer.hpp"
#include "calculex/Console.hpp"
#include "calculex/ScreenKit.hpp"

namespace calculex::installer {

namespace {

constexpr std::size_t BannerWidth = 59;
constexpr char Indent[] = "          ";  // ten blanks
constexpr std::uint8_t BlinkingYellow = 142;
constexpr std::uint8_t LightGrey = 7;

std::string MakerBanner() {
    std::string banner = "H A L V E R N O O K";
    banner.resize(BannerWidth, ' ');
    return banner;
}

}  // namespace

void ShowInstallerBanner() {
    console::ClearScreen();
    for (int row = 1; row <= 5; ++row) console::WriteLine();
    console::SetHighIntensity();
    screenkit::SlideInText(MakerBanner());
    console::SetLowIntensity();
    console::WriteLine();
    console::WriteLine();
    console::SetTextColor(BlinkingYellow);
    console::WriteText(std::string(Indent) + "OSTRAKON PROGRAM INSTALLER Version 1.20");
    console::SetTextColor(LightGrey);
    console::WriteLine();
    console::WriteLine();
    console::WriteText(std::string(Indent) + "Press <ENTER> to start installation");
    console::WriteLine();
    console::WriteText(std::string(Indent) +
                       "(Press <CTRL-Break> to exit installation at anytime)");
    // The key that ends the wait is the first of the line WaitForEnter reads.
    console::WaitForKeyPressed();
    console::WaitForEnter();
    console::WriteLine();
    console::ClearScreen();
}

}  // namespace calculex::installer
