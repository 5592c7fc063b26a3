#pragma once

#include <QString>

namespace kelvaro {

// The accepted range of a guarded decimal field, each end open or closed.
struct DecimalRange {
    double low = 0.0;
    bool lowInclusive = true;
    double high = 0.0;
    bool highInclusive = true;
    bool contains(double value) const
    {
        return (lowInclusive ? value >= low : value > low) && (highInclusive ? value <= high : value < high);
    }
};

struct DecimalCheck {
    enum class Outcome { Empty, Accepted, NotANumber, OutOfRange };
    Outcome outcome = Outcome::Empty;
    QString text; // the rewritten text when accepted
};

inline const QString kNotANumberMessage = QStringLiteral("Inserisci solo numeri decimali.");

// The check run when the user has finished with a guarded field: blanks trimmed, a comma taken
// as the point, the value tested against the range and rewritten with two decimals.
// Idempotent: run on the text it produced, it gives that text again.
DecimalCheck checkDecimalField(const QString &text, const DecimalRange &range);

} // namespace kelvaro
