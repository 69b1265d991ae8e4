#pragma once

class Presenter;

// Installs a presenter for its lifetime and brings back the one installed before.
class PresenterScope
{
public:
    explicit PresenterScope(Presenter& presenter);
    ~PresenterScope();
    PresenterScope(const PresenterScope&) = delete;
    PresenterScope& operator=(const PresenterScope&) = delete;

private:
    Presenter* m_previous;
};
