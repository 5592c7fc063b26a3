#include "comuni/decimalfieldguard.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QSignalBlocker>

DecimalFieldGuard::DecimalFieldGuard(QLineEdit *field, QWidget *owner, Settings settings)
    : m_field(field), m_owner(owner), m_settings(std::move(settings))
{
}

DecimalFieldGuard::~DecimalFieldGuard()
{
    if (m_field && m_owner) {
        m_field->removeEventFilter(m_owner);
        QObject::disconnect(m_field, nullptr, m_owner, nullptr);
    }
}

void DecimalFieldGuard::install()
{
    auto *validator = new QDoubleValidator(m_settings.validatorBottom, m_settings.validatorTop, 2, m_owner);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    m_field->setValidator(validator);
    if (m_settings.coveredByFilter)
        m_field->installEventFilter(m_owner);
}

void DecimalFieldGuard::replaceCommas(const QString &text)
{
    if (m_effects)
        m_effects();
    if (!text.contains(QLatin1Char(',')))
        return;
    const int cursor = m_field->cursorPosition();
    QString replaced = text;
    replaced.replace(QLatin1Char(','), QLatin1Char('.'));
    {
        const QSignalBlocker blocker(m_field);
        m_field->setText(replaced);
    }
    m_field->setCursorPosition(std::min(cursor, int(m_field->text().size())));
}

void DecimalFieldGuard::check()
{
    if (m_beforeCheck)
        m_beforeCheck();
    const auto result = kelvaro::checkDecimalField(m_field->text(), m_settings.accepted);
    using Outcome = kelvaro::DecimalCheck::Outcome;
    const auto report = [this](const QString &message) {
        if (m_errorRoutine)
            m_errorRoutine(message);
        else
            showError(message);
    };
    switch (result.outcome) {
    case Outcome::Empty:
        return;
    case Outcome::NotANumber:
        report(kelvaro::kNotANumberMessage);
        return;
    case Outcome::OutOfRange:
        report(m_settings.outOfRangeMessage);
        return;
    case Outcome::Accepted:
        if (m_field->text() != result.text)
            m_field->setText(result.text);
        return;
    }
}

void DecimalFieldGuard::showError(const QString &message)
{
    // Emptied before the box opens: the focus loss the box causes then finds nothing to check.
    m_field->clear();
    QMessageBox box(QMessageBox::Warning, m_settings.title, message, QMessageBox::Ok, m_owner);
    box.exec();
    m_field->setFocus();
}

bool DecimalFieldGuard::filterEvent(QObject *watched, QEvent *event)
{
    if (watched != m_field || !m_settings.coveredByFilter)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QLatin1String(",")) {
            m_field->insert(QStringLiteral("."));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        check();
    }
    return false;
}
