// Fuzzes the two ways the program turns text into a number: the check of a guarded decimal
// field and the conversion of a stored value. Neither may crash, and the field check must be
// idempotent: run on its own output it changes nothing.
#include "database.h"
#include "decimalfield.h"
#include "numbers.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const kelvaro::DecimalRange ranges[] = {
        {0.0, false, 100.0, true}, {0.6, true, 8.0, true}, {15.0, true, 75.0, true}, {0.0, false, 1000.0, true}};
    for (const auto &range : ranges) {
        const auto first = kelvaro::checkDecimalField(text, range);
        if (first.outcome == kelvaro::DecimalCheck::Outcome::Accepted) {
            const auto second = kelvaro::checkDecimalField(first.text, range);
            if (second.outcome != kelvaro::DecimalCheck::Outcome::Accepted || second.text != first.text)
                std::abort();
        }
    }

    const auto number = kelvaro::db::toNumber(kelvaro::db::Value(text));
    if (number.ok()) {
        // A number that converts must survive the program's own formatting.
        (void)kelvaro::formatFixed2(*number);
        (void)kelvaro::formatRoundedResult(*number);
        (void)kelvaro::formatShortest(*number);
    }
    return 0;
}
