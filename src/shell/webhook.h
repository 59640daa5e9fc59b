#pragma once
// What a notice looks like on the way to a webhook: the few body formats that
// chat and push services take, and the checks on the address the user gave.

#include "platform/webhooksender.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace velto {

enum class WebhookFormat {
    JsonContent, // {"content": "title: text"}, as chat services take it
    JsonText,    // {"text": "title: text"}
    Plain,       // the text as the body, the title in a Title header (push services)
    JsonCustom,  // the user's template, {title} and {text} filled in
};

// "json-content", "json-text", "plain", "json-custom"; nullopt for anything else.
std::optional<WebhookFormat> webhookFormatFromName(QStringView name);
QString webhookFormatName(WebhookFormat format);

// The text as the inside of a JSON string: quotes, backslashes and control
// characters escaped; anything else kept as it is.
QString jsonEscaped(QStringView text);

// An http or https address with a host.
bool webhookUrlAcceptable(const QString& url);
// The address's host, the only part of it fit for a log; "" when it has none.
QString webhookHost(const QString& url);

// The title and text joined as "title: text" for the JSON formats; the custom
// template gets each escaped, so a template of valid JSON stays valid.
WebhookPost buildWebhookPost(const QString& url, WebhookFormat format,
                             const QString& customTemplate, const QString& title,
                             const QString& text);

} // namespace velto
