// SPDX-License-Identifier: MIT
// The six conversion screens: one value asked for, converted by the
// conversion kit and shown beside its conversion, then ENTER back to the
// menu. They differ only in their texts and their conversion.

#include <cstdint>

#include "ConvShow.hpp"
#include "calculex/Console.hpp"
#include "calculex/ConvKit.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::convshow {

namespace {

struct Conversion {
    const char* Prompt;
    const char* TextAfterValue;
    Extended (*Convert)(const Extended&);
    const char* TextAfterResult;
};

constexpr Conversion Length{"Enter a milage: ", " miles = ", convkit::MilesToFeet, " feet."};
constexpr Conversion Volume{"Enter a volume in Cubic Inches: ", " cubic inches = ",
                            convkit::CubicInchesToCubicCentimeters, " cubic centimeters."};
constexpr Conversion Force{"Enter a force in Dynes: ", " dynes = ", convkit::DynesToNewtons,
                           " newtons."};
// This prompt ends in two blanks.
constexpr Conversion Pressure{
    "Enter a pressure in atmospheres:  ", " atmospheres = ", convkit::AtmospheresToPsia, " psia."};
constexpr Conversion Power{"Enter a power level in HP: ", " HP = ", convkit::HorsepowerToWatts,
                           " Watts."};
constexpr Conversion Temperature{
    "Enter a temperature in deg F: ", " deg F = ", convkit::FahrenheitToCelsius, " deg C."};

// Width 5 is narrower than any number with 5 decimals, so each number starts
// right at the cursor.
constexpr std::int16_t Width = 5;
constexpr std::int16_t Decimals = 5;

// The value is typed and written before the conversion runs, so an overflow
// stops the program with the value already on the screen.
void RunConversion(const Conversion& conversion) {
    console::ClearScreen();
    console::WriteText(conversion.Prompt);
    const Extended value = console::ReadLineReal();
    console::WriteLine();
    console::WriteFixed(value, Width, Decimals);
    console::WriteText(conversion.TextAfterValue);
    console::WriteFixed(conversion.Convert(value), Width, Decimals);
    console::WriteText(conversion.TextAfterResult);
    console::WriteLine();
    console::WriteText("Press <ENTER> to continue...");
    console::WaitForEnter();
}

}  // namespace

void LengthScreen() { RunConversion(Length); }
void VolumeScreen() { RunConversion(Volume); }
void ForceScreen() { RunConversion(Force); }
void PressureScreen() { RunConversion(Pressure); }
void PowerScreen() { RunConversion(Power); }
void TemperatureScreen() { RunConversion(Temperature); }

}  // namespace calculex::convshow
