// SPDX-License-Identifier: MIT
// funcshow's ten math screens: each asks for its numbers, writes them back,
// calls one math kit function and prints what comes back, the kit's -1000
// refusal included, then waits for ENTER.

#include <cstdint>
#include <string_view>

#include "FuncShow.hpp"
#include "calculex/Console.hpp"
#include "calculex/MathKit.hpp"
#include "calculex/Numbers.hpp"

namespace calculex::funcshow {

namespace {

using console::ClearScreen;
using console::ReadLineInteger;
using console::ReadLineReal;
using console::WaitForEnter;
using console::WriteFixed;
using console::WriteInteger;
using console::WriteLine;
using console::WriteText;

// The typed numbers. Every screen writes them before it reads them.
Extended firstValue = 0;
Extended secondValue = 0;

void WaitToContinue() {
    WriteText("Press <ENTER> to continue...");
    WaitForEnter();
}

// The screens with one real number: prompt, answer, an empty row, then
// "<label><value> = <result>", both to 15 decimals. The function runs only
// after the value has been written.
void SingleValueScreen(std::string_view prompt, std::string_view label,
                       Extended (*function)(const Extended&)) {
    ClearScreen();
    WriteText(prompt);
    firstValue = ReadLineReal();
    WriteLine();
    WriteText(label);
    WriteFixed(firstValue, 5, 15);
    WriteText(" = ");
    WriteFixed(function(firstValue), 5, 15);
    WriteLine();
    WaitToContinue();
}

}  // namespace

void ArcCosScreen() {
    SingleValueScreen("Enter a number to determine its inverse cosine: ", "Arc Cosine of ",
                      mathkit::ArcCos);
}

void ArcSinScreen() {
    SingleValueScreen("Enter a number to determine its inverse sine: ", "Arc Sine of ",
                      mathkit::ArcSin);
}

void CommonLogScreen() {
    SingleValueScreen("Enter a number to detemine its common logrithim: ", "Log Base 10 of ",
                      mathkit::CommonLog);
}

void TangentScreen() {
    SingleValueScreen("Enter a number to determine its tangent: ", "The tangent of ",
                      mathkit::Tangent);
}

void HypCosScreen() {
    SingleValueScreen("Enter a number to determine its Hyperbolic Cosine: ",
                      "The Hyperbolic Cosine of ", mathkit::HypCos);
}

void HypSinScreen() {
    SingleValueScreen("Enter a number to determine its Hyperbolic Sine: ",
                      "The Hyperbolic Sine of ", mathkit::HypSin);
}

void HypTanScreen() {
    SingleValueScreen("Enter a number to determine its Hyperbolic Tangent: ",
                      "The Hyperbolic Tangent of ", mathkit::HypTan);
}

// Two prompts without colons and no empty row before the result.
void HypotenuseScreen() {
    ClearScreen();
    WriteText("Enter the value for the side adjacent ");
    firstValue = ReadLineReal();
    WriteText("Enter the value for the side opposite ");
    secondValue = ReadLineReal();
    WriteText("Hypotenuse of ");
    WriteFixed(firstValue, 5, 5);
    WriteText(" and ");
    WriteFixed(secondValue, 5, 5);
    WriteText(" = ");
    WriteFixed(mathkit::Hypotenuse(firstValue, secondValue), 5, 5);
    WriteLine();
    WaitToContinue();
}

// Asks for the base first but names the exponent first in the result.
void AntiLogScreen() {
    ClearScreen();
    WriteText("Enter the base of the antilog calcualtion: ");
    firstValue = ReadLineReal();
    WriteText("Enter the value to compute an antilog: ");
    secondValue = ReadLineReal();
    WriteLine();
    WriteText("The antilog of ");
    WriteFixed(secondValue, 8, 10);
    WriteText(" to the base ");
    WriteFixed(firstValue, 8, 8);
    WriteText(" = ");
    WriteFixed(mathkit::AntiLog(firstValue, secondValue), 8, 10);
    WriteLine();
    WaitToContinue();
}

void FactorialScreen() {
    ClearScreen();
    WriteText("Enter a number to determine its factorial: ");
    const std::int32_t number = ReadLineInteger();
    WriteLine();
    WriteText("The factorial ");
    WriteInteger(number);
    WriteText(" = ");
    WriteFixed(mathkit::Factorial(number), 5, 15);
    WriteLine();
    WaitToContinue();
}

}  // namespace calculex::funcshow
