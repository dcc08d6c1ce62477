// SPDX-License-Identifier: MIT
// Writes mathkit/PrimeCounts.hpp: the number of primes in each step of
// 2^16 numbers from 0 to 2^31 - 1 and in each step of 2^13 numbers below
// 2^24, and the primes below 2^20 as bits on the wheel of 30. Both come from a plain segmented
// sieve of Eratosthenes over the odd numbers, one byte each, written here apart from the kit so
// that the tables do not rest on the code they serve.
//
//   make_prime_tables            writes the header to the standard output
//   make_prime_tables --check F  compares file F with what it would write
//                                and fails, naming the first line that
//                                differs, when they are not the same
//
// A unit test runs the second form on the kit's header; after a change of
// the tables' layout, write the header anew with the first form.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int StepBits = 16;
constexpr std::uint32_t Step = 1u << StepBits;
constexpr std::uint64_t Domain = std::uint64_t{1} << 31;  // 0 to 2^31 - 1
constexpr std::uint32_t Steps = static_cast<std::uint32_t>(Domain / Step);
constexpr int FineStepBits = 13;
constexpr int FineLimitBits = 24;
constexpr std::uint32_t FineStepsPerStep = 1u << (StepBits - FineStepBits);
constexpr std::uint32_t FineSteps = 1u << (FineLimitBits - FineStepBits);
constexpr int BitmapBits = 20;
constexpr std::uint32_t BitmapLimit = 1u << BitmapBits;
constexpr std::uint32_t BitmapBytes = (BitmapLimit + 29) / 30;
constexpr std::uint32_t BitmapWords = (BitmapBytes + 7) / 8;
constexpr int WheelResidues[8] = {1, 7, 11, 13, 17, 19, 23, 29};

struct Tables {
    std::vector<std::uint32_t> PrimesPerStep;
    std::vector<std::uint32_t> PrimesPerFineStep;
    std::vector<std::uint8_t> Bitmap;  // byte j, bit i: 30j + WheelResidues[i] is a prime
};

// A sieve that works one step at a time: byte i of a step stands for the
// odd number start + 2i + 1.
Tables Sieve() {
    // The odd primes up to the square root of 2^31.
    constexpr std::uint32_t RootLimit = 46341;
    std::vector<bool> small(RootLimit + 1, true);
    std::vector<std::uint32_t> primes;
    for (std::uint32_t n = 3; n <= RootLimit; n += 2) {
        if (!small[n]) continue;
        primes.push_back(n);
        for (std::uint32_t m = n * n; m <= RootLimit; m += 2 * n) small[m] = false;
    }
    // Each prime's next odd multiple to cross off, from its square up.
    std::vector<std::uint64_t> next(primes.size());
    for (std::size_t i = 0; i < primes.size(); ++i)
        next[i] = static_cast<std::uint64_t>(primes[i]) * primes[i];

    Tables tables;
    tables.PrimesPerStep.resize(Steps);
    tables.PrimesPerFineStep.resize(FineSteps);
    tables.Bitmap.assign(BitmapBytes, 0);
    std::vector<std::uint8_t> odd(Step / 2);
    for (std::uint32_t k = 0; k < Steps; ++k) {
        const std::uint64_t start = static_cast<std::uint64_t>(k) * Step;
        const std::uint64_t end = start + Step;
        std::memset(odd.data(), 1, odd.size());
        // The primes whose square lies below the step's end.
        for (std::size_t i = 0; i < primes.size() && std::uint64_t{primes[i]} * primes[i] < end;
             ++i) {
            std::uint64_t m = next[i];
            for (; m < end; m += 2 * primes[i]) odd[(m - start) / 2] = 0;
            next[i] = m;
        }
        // In the first step 1 is left standing and 2 is missing, the one
        // even prime: the two cancel.
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < odd.size(); ++i) {
            count += odd[i];
            const std::uint32_t fine = k * FineStepsPerStep + i / (odd.size() / FineStepsPerStep);
            if (fine < FineSteps) tables.PrimesPerFineStep[fine] += odd[i];
        }
        tables.PrimesPerStep[k] = count;

        for (std::uint32_t i = 0; i < odd.size() && start + 2 * i + 1 < BitmapLimit; ++i) {
            const std::uint64_t n = start + 2 * i + 1;
            if (!odd[i] || n < 7) continue;  // 1, 3 and 5 stay off the wheel
            for (int bit = 0; bit < 8; ++bit) {
                if (static_cast<int>(n % 30) == WheelResidues[bit])
                    tables.Bitmap[n / 30] |= static_cast<std::uint8_t>(1u << bit);
            }
        }
    }
    return tables;
}

std::string Header(const Tables& tables) {
    std::ostringstream out;
    out << "// SPDX-License-Identifier: MIT\n"
           "#pragma once\n"
           "// Written by tools/MakePrimeTables.cpp, which a unit test runs to check\n"
           "// this file: do not edit by hand.\n"
           "\n"
           "#include <array>\n"
           "#include <cstdint>\n"
           "\n"
           "namespace calculex::mathkit::primes {\n"
           "\n"
           "// The number of primes in each step of 2^"
        << StepBits
        << " numbers: entry k counts the\n"
           "// primes from k * 2^"
        << StepBits << " to (k + 1) * 2^" << StepBits
        << " - 1, up to 2^31 - 1.\n"
           "inline constexpr int PrimeCountStepBits = "
        << StepBits
        << ";\n"
           "inline constexpr std::array<std::uint16_t, "
        << tables.PrimesPerStep.size() << "> PrimesPerStep = {\n";
    for (std::size_t k = 0; k < tables.PrimesPerStep.size(); ++k) {
        if (k % 16 == 0) out << "   ";
        out << ' ' << tables.PrimesPerStep[k] << ',';
        if (k % 16 == 15 || k + 1 == tables.PrimesPerStep.size()) out << '\n';
    }
    out << "};\n"
           "\n"
           "// The same in steps of 2^"
        << FineStepBits << " numbers up to 2^" << FineLimitBits
        << " - 1.\n"
           "inline constexpr int PrimeCountFineStepBits = "
        << FineStepBits
        << ";\n"
           "inline constexpr int PrimeCountFineLimitBits = "
        << FineLimitBits
        << ";\n"
           "inline constexpr std::array<std::uint16_t, "
        << tables.PrimesPerFineStep.size() << "> PrimesPerFineStep = {\n";
    for (std::size_t k = 0; k < tables.PrimesPerFineStep.size(); ++k) {
        if (k % 16 == 0) out << "   ";
        out << ' ' << tables.PrimesPerFineStep[k] << ',';
        if (k % 16 == 15 || k + 1 == tables.PrimesPerFineStep.size()) out << '\n';
    }
    out << "};\n"
           "\n"
           "// The primes from 7 to 2^"
        << BitmapBits
        << " - 1 on the wheel of 30: bit i of byte j is set when\n"
           "// 30j + r_i is a prime, r_i being the i-th of 1, 7, 11, 13, 17, 19, 23,\n"
           "// 29. Byte j is byte j % 8 of word j / 8, counted from the low end.\n"
           "inline constexpr int SmallPrimeBitmapBits = "
        << BitmapBits
        << ";\n"
           "inline constexpr std::array<std::uint64_t, "
        << BitmapWords << "> SmallPrimeBitmap = {\n";
    char word[32];
    for (std::uint32_t w = 0; w < BitmapWords; ++w) {
        std::uint64_t value = 0;
        for (int b = 0; b < 8; ++b) {
            const std::uint32_t j = 8 * w + b;
            if (j < BitmapBytes) value |= std::uint64_t{tables.Bitmap[j]} << (8 * b);
        }
        std::snprintf(word, sizeof word, "0x%016llx,", static_cast<unsigned long long>(value));
        if (w % 5 == 0) out << "   ";
        out << ' ' << word;
        if (w % 5 == 4 || w + 1 == BitmapWords) out << '\n';
    }
    out << "};\n"
           "\n"
           "}  // namespace calculex::mathkit::primes\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string header = Header(Sieve());
    if (argc == 1) {
        std::fwrite(header.data(), 1, header.size(), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        std::ifstream file(argv[2], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        std::ostringstream stored;
        stored << file.rdbuf();
        const std::string text = stored.str();
        if (text == header) return 0;
        std::size_t at = 0;
        while (at < text.size() && at < header.size() && text[at] == header[at]) ++at;
        std::size_t line = 1;
        for (std::size_t i = 0; i < at; ++i) line += header[i] == '\n';
        std::fprintf(stderr, "%s differs from the sieve's tables from line %zu on\n", argv[2],
                     line);
        return 1;
    }
    std::fprintf(stderr, "usage: %s [--check FILE]\n", argv[0]);
    return 2;
}
