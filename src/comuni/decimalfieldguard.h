#pragma once

#include "decimalfield.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

class QEvent;
class QObject;
class QWidget;

// A comma-tolerant, range-tested decimal field of a window or dialog. The owner keeps one guard
// per field and forwards to it from its own handlers (replace_commas_in_text..., check_input...,
// show_error...) and from its event filter.
class DecimalFieldGuard final {
public:
    struct Settings {
        double validatorBottom = 0.0;
        double validatorTop = 0.0;
        kelvaro::DecimalRange accepted;
        QString outOfRangeMessage;
        QString title;
        bool coveredByFilter = true;
    };

    DecimalFieldGuard(QLineEdit *field, QWidget *owner, Settings settings);
    // The owner's fields outlive its guards by a moment while the owner is destroyed: a focused
    // field then still emits editingFinished. The guard cuts the field off from its owner first.
    ~DecimalFieldGuard();
    DecimalFieldGuard(const DecimalFieldGuard &) = delete;
    DecimalFieldGuard &operator=(const DecimalFieldGuard &) = delete;

    QLineEdit *field() const { return m_field; }
    const Settings &settings() const { return m_settings; }

    // What a change of the field's text throws away (run first, on every change).
    void setTextChangeEffects(std::function<void()> effects) { m_effects = std::move(effects); }
    // Run at the start of every check, before anything else (the dialogs empty their angle).
    void setBeforeCheck(std::function<void()> beforeCheck) { m_beforeCheck = std::move(beforeCheck); }
    // The owner's error routine; by default showError.
    void setErrorRoutine(std::function<void(const QString &)> routine) { m_errorRoutine = std::move(routine); }

    // Creates the validator (owned by the owner) and, when covered, installs the owner as the
    // field's event filter.
    void install();

    void replaceCommas(const QString &text);
    void check();
    void showError(const QString &message);

    // For the owner's eventFilter: true when the event is consumed.
    bool filterEvent(QObject *watched, QEvent *event);

private:
    QPointer<QLineEdit> m_field;
    QPointer<QWidget> m_owner;
    Settings m_settings;
    std::function<void()> m_effects;
    std::function<void()> m_beforeCheck;
    std::function<void(const QString &)> m_errorRoutine;
};
