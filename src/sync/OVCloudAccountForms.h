#pragma once

#include <QString>

// The checks of the cloud module's forms as the user types. A warning is a message key; a null text hides it.
class OVCloudAccountForms
{
public:
    struct CreateAccountState
    {
        bool nameWarningShown = false;
        QString emailWarning;
        bool passwordWarningShown = false;
        QString confirmPasswordWarning;
        bool createEnabled = false;
    };

    struct ForgotPasswordState
    {
        QString emailWarning;
        bool okEnabled = false;
    };

    // Leading and trailing space characters removed; tabs and line breaks stay.
    static QString trimmed(const QString& text);
    // The whole text is an address such as "anna@example.org" (two to four letters after the last dot).
    static bool validateEmail(const QString& text);
    // Each text trimmed first.
    static CreateAccountState validateCreateAccountForm(const QString& name, const QString& email,
                                                        const QString& password, const QString& confirmPassword);
    static ForgotPasswordState validateForgotPasswordForm(const QString& email);

private:
    // The key of the e-mail warning; a null text for a valid address.
    static QString emailWarning(const QString& email);
};
