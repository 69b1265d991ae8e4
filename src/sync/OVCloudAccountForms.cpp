/*
 * Judges the text fields of the account forms and tells which warnings to show and whether the
 * form can be sent. Both form checks trim their fields and pass the e-mail to emailWarning(),
 * which asks validateEmail() only about text that is not empty. Nothing is kept between calls, so
 * a caller hands over all the fields each time.
 */
#include "sync/OVCloudAccountForms.h"

#include <QRegularExpression>

QString OVCloudAccountForms::trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // For " ab " start stops at 1 and end at 3, which leaves two characters. With spaces alone
    // start reaches end, the second loop does not run and the result is empty.
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

bool OVCloudAccountForms::validateEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

OVCloudAccountForms::CreateAccountState OVCloudAccountForms::validateCreateAccountForm(const QString& name,
                                                                                       const QString& email,
                                                                                       const QString& password,
                                                                                       const QString& confirmPassword)
{
    CreateAccountState state;
    state.nameWarningShown = trimmed(name).isEmpty();
    state.emailWarning = emailWarning(trimmed(email));
    const QString secret = trimmed(password);
    state.passwordWarningShown = secret.isEmpty();
    const QString confirmation = trimmed(confirmPassword);
    // Emptiness comes first, so two empty password fields ask for a confirmation instead of
    // reporting a mismatch.
    if (confirmation.isEmpty())
        state.confirmPasswordWarning = QStringLiteral("CreateAccount_ConfirmPassword_NotEmpty");
    else if (confirmation != secret)
        state.confirmPasswordWarning = QStringLiteral("CreateAccount_ConfirmPassword_NotValid");
    // The texts are tested with isNull(), so a field without a warning must keep a null text.
    state.createEnabled = !state.nameWarningShown && state.emailWarning.isNull() && !state.passwordWarningShown &&
                          state.confirmPasswordWarning.isNull();
    return state;
}

OVCloudAccountForms::ForgotPasswordState OVCloudAccountForms::validateForgotPasswordForm(const QString& email)
{
    ForgotPasswordState state;
    state.emailWarning = emailWarning(trimmed(email));
    state.okEnabled = state.emailWarning.isNull();
    return state;
}

QString OVCloudAccountForms::emailWarning(const QString& email)
{
    if (email.isEmpty())
        return QStringLiteral("CreateAccount_Email_NotEmpty");
    if (!validateEmail(email))
        return QStringLiteral("CreateAccount_Email_NotValid");
    return {};
}
