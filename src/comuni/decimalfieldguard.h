#pragma once

#include "campi.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QEvent;

// A comma-tolerant, range-tested decimal field of a window or dialog. The guard is a child of its
// field and wires itself to it: it sets the field's validator (the form of a decimal number), watches the field's key presses
// and focus losses, and answers its textChanged, editingFinished and returnPressed. Its object
// name is the field's suffix (EER, SUP, CATOPP …).
class DecimalFieldGuard final : public QObject {
    Q_OBJECT

public:
    DecimalFieldGuard(QLineEdit *field, const kelvaro::campi::CampoDecimale &campo);

    QLineEdit *field() const { return m_field; }
    const kelvaro::campi::CampoDecimale &campo() const { return m_campo; }

    // What a change of the field's text throws away (run first, on every change).
    void setTextChangeEffects(std::function<void()> effects) { m_effects = std::move(effects); }
    // Run at the start of every check, before anything else (the dialogs empty their angle).
    void setBeforeCheck(std::function<void()> beforeCheck) { m_beforeCheck = std::move(beforeCheck); }

    // The window owning guarded fields calls this first thing in its destructor: its handlers
    // must not run on a half-destroyed window when a focused field reports its last edit.
    static void releaseAll(QWidget *owner);

    void replace_commas_in_text(const QString &text);
    void check_input();
    void show_error(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_field;
    kelvaro::campi::CampoDecimale m_campo;
    std::function<void()> m_effects;
    std::function<void()> m_beforeCheck;
};
