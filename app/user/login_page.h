#pragma once
// The touch layout's sign-in page: the sign-in form (LoginWidget) on a flat
// card under a title bar, shown by showLoginPage in a page dialog. Its own
// completion step shows the success tip (the form's is off), then, while the
// page is still there, pops its route with the kind (1 sign-in, 2 sign-up).
#include <QWidget>
#include <functional>

class LoginWidget;
class PageFrame;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    LoginPage(std::function<void(int type)> onCompleted, bool showCompletionTip, QWidget *parent = nullptr);

    const std::function<void(int type)> onCompleted;
    const bool showCompletionTip;

    LoginWidget *form() const { return m_form; }
    PageFrame *frame() const { return m_frame; }

    // The completion step (the form's callback).
    void _complete(int type);

private:
    LoginWidget *m_form;
    PageFrame *m_frame;
};

// Pops the route that holds context with type as its result, then calls
// callback (when given) with type.
void completeLoginRoute(QWidget *context, int type, const std::function<void(int type)> &callback);
