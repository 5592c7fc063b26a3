/*
 * Guards a line edit that takes decimal numbers: commas become dots during typing, and the end of
 * an edit checks the value, then keeps, rewrites or clears the text. Edits arrive through the
 * field's signals and, when campo.filtro is set, through an event filter on its key presses and
 * focus losses. Both routes lead to check_input, so one edit can be checked more than once; an
 * empty field passes without a box.
 */
#include "comuni/decimalfieldguard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QMessageBox>
#include <QSignalBlocker>

DecimalFieldGuard::DecimalFieldGuard(QLineEdit *field, const kelvaro::campi::CampoDecimale &campo)
    : QObject(field), m_field(field), m_campo(campo)
{
    setObjectName(campo.suffisso);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(kelvaro::campi::kFormaDecimale), this));
    if (campo.filtro)
        field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, &DecimalFieldGuard::replace_commas_in_text);
    connect(field, &QLineEdit::editingFinished, this, &DecimalFieldGuard::check_input);
    connect(field, &QLineEdit::returnPressed, this, &DecimalFieldGuard::check_input);
}

void DecimalFieldGuard::releaseAll(QWidget *owner)
{
    // The list is a copy, so deleting guards does not disturb the walk. Each deletion also ends
    // that guard's connections and event filter.
    const auto guards = owner->findChildren<DecimalFieldGuard *>();
    for (DecimalFieldGuard *guard : guards)
        delete guard;
}

void DecimalFieldGuard::replace_commas_in_text(const QString &text)
{
    if (m_effects)
        m_effects();
    if (!text.contains(QLatin1Char(',')))
        return;
    // setText sends the cursor to the end, so its position is saved first. It still fits
    // afterwards because one character replaces one: "12,5" becomes "12.5".
    const int cursor = m_field->cursorPosition();
    QString replaced = text;
    replaced.replace(QLatin1Char(','), QLatin1Char('.'));
    {
        // Without the blocker this rewrite would emit textChanged again and run the effects twice
        // for one edit.
        const QSignalBlocker blocker(m_field);
        m_field->setText(replaced);
    }
    m_field->setCursorPosition(std::min(cursor, int(m_field->text().size())));
}

void DecimalFieldGuard::check_input()
{
    if (m_beforeCheck)
        m_beforeCheck();
    const auto result = kelvaro::checkDecimalField(m_field->text(), m_campo.accettato);
    using Outcome = kelvaro::DecimalCheck::Outcome;
    switch (result.outcome) {
    case Outcome::Empty:
        return;
    case Outcome::NotANumber:
        show_error(kelvaro::kNotANumberMessage);
        return;
    case Outcome::OutOfRange:
        show_error(m_campo.fuoriIntervallo);
        return;
    case Outcome::Accepted:
        // Writing a different text emits textChanged and so runs the effects; a text already in
        // its accepted form is left alone.
        if (m_field->text() != result.text)
            m_field->setText(result.text);
        return;
    }
}

void DecimalFieldGuard::show_error(const QString &message)
{
    // Emptied before the box opens: the focus loss the box causes then finds nothing to check.
    m_field->clear();
    QMessageBox box(QMessageBox::Warning, m_campo.titolo, message, QMessageBox::Ok, m_field->window());
    box.exec();
    m_field->setFocus();
}

bool DecimalFieldGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->text() == QLatin1String(",")) {
                // The dot goes in at the cursor in place of the comma, and returning true keeps
                // the key press from the field.
                m_field->insert(QStringLiteral("."));
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            check_input();
        }
    }
    return QObject::eventFilter(watched, event);
}
