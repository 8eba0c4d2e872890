#pragma once

#include "account/qq/QQParams.h"
#include "platform/foundation/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tendril {

// What the authorisation dialog tells the QQ client. Each is said at most once per dialog.
class QQLoginViewDelegate {
public:
    virtual ~QQLoginViewDelegate() = default;
    // The redirect brought a token; the dialog stays open until the client closes it.
    virtual void qqDialogLogin(const std::string& accessToken,
                               std::optional<platform::Date> expirationDate) = 0;
    // The dialog closed without a token: `cancelled` when the user closed it.
    virtual void qqDialogNotLogin(bool cancelled) = 0;
    // The dialog closed because its page could not be loaded.
    virtual void qqDialogDidNotNetWork() = 0;
};

// The embedded authorisation dialog as the client drives it. The dialog itself lives with
// the screens (account/screens/QQLoginView); the client gets one from a factory, so it
// stays testable without a window.
class QQLoginDialog {
public:
    virtual ~QQLoginDialog() = default;
    virtual void show() = 0;
    // Closes the dialog after the client finished with the token; nothing more is reported.
    virtual void dismiss(bool success) = 0;
};

// Makes the dialog for the authorisation page `url` with `params`, reporting to `delegate`.
using QQDialogFactory = std::function<std::shared_ptr<QQLoginDialog>(
    const std::string& url, const QQParams& params, QQLoginViewDelegate& delegate)>;

} // namespace tendril
