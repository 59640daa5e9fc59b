/*
 * Turns a notice's title and text into the request a webhook takes, and judges the address it goes
 * to. Every function given an address parses it through the same trimming helper, so the address
 * that is checked, named by host and posted is read alike. buildWebhookPost picks the body and
 * content type by format, and title and text pass through jsonEscaped before they enter JSON.
 * Nothing is sent here and no state is kept between calls.
 */
#include "webhook.h"

#include <QUrl>
#include <array>
#include <utility>

namespace velto {

namespace {

// Searched in both directions, by name and by format. A format without a row here gets an empty
// name and cannot be chosen by name.
constexpr std::array<std::pair<WebhookFormat, QStringView>, 4> kWebhookFormatNames{{
    {WebhookFormat::JsonContent, u"json-content"},
    {WebhookFormat::JsonText, u"json-text"},
    {WebhookFormat::Plain, u"plain"},
    {WebhookFormat::JsonCustom, u"json-custom"},
}};

// Pasted addresses often carry a space or two at an end.
QUrl webhookUrl(const QString& url)
{
    return QUrl(url.trimmed());
}

// The separator stands only between two non-empty parts: "Stopped" without a text stays "Stopped",
// not "Stopped: ".
QString titleAndText(const QString& title, const QString& text)
{
    if (title.isEmpty())
        return text;
    if (text.isEmpty())
        return title;
    return title + QStringLiteral(": ") + text;
}

// A header is one line of ASCII: line breaks and other control characters
// become spaces, and a title in any other script goes as an RFC 2047 word,
// which push services decode.
QByteArray titleHeaderValue(const QString& title)
{
    QString line = title;
    bool ascii = true;
    for (QChar& c : line) {
        // A line break left in the value would end the header early, so this covers the non-ASCII
        // case too, before encoding.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
        else if (c.unicode() > 0x7f)
            ascii = false;
    }
    // Trimmed after the replacement, so a title of nothing but line breaks comes out empty and
    // buildWebhookPost leaves the header off.
    line = line.trimmed();
    if (ascii)
        return line.toLatin1();
    // "Olá" becomes "=?UTF-8?B?T2zDoQ==?=".
    return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
}

// One pass, so a title that holds "{text}" is not filled in again.
QString filledTemplate(const QString& customTemplate, const QString& title, const QString& text)
{
    static constexpr QStringView kTitle = u"{title}";
    static constexpr QStringView kText = u"{text}";
    const QString escapedTitle = jsonEscaped(title);
    const QString escapedText = jsonEscaped(text);
    QString out;
    const QStringView rest(customTemplate);
    qsizetype i = 0;
    while (i < rest.size()) {
        if (rest.mid(i).startsWith(kTitle)) {
            out += escapedTitle;
            i += kTitle.size();
        } else if (rest.mid(i).startsWith(kText)) {
            out += escapedText;
            i += kText.size();
        } else {
            // Anything but the two placeholders is copied as it stands, other names in braces
            // included.
            out += rest.at(i);
            ++i;
        }
    }
    return out;
}

} // namespace

std::optional<WebhookFormat> webhookFormatFromName(QStringView name)
{
    for (const auto& [format, formatName] : kWebhookFormatNames) {
        if (name == formatName)
            return format;
    }
    return std::nullopt;
}

QString webhookFormatName(WebhookFormat format)
{
    for (const auto& [known, name] : kWebhookFormatNames) {
        if (known == format)
            return name.toString();
    }
    return {};
}

QString jsonEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

bool webhookUrlAcceptable(const QString& url)
{
    const QUrl u = webhookUrl(url);
    // The host is asked for separately because "http:/x" parses as valid without one. QUrl
    // lower-cases the scheme, so "HTTPS" passes too.
    return u.isValid() && !u.host().isEmpty() &&
           (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

QString webhookHost(const QString& url)
{
    return webhookUrl(url).host();
}

WebhookPost buildWebhookPost(const QString& url, WebhookFormat format,
                             const QString& customTemplate, const QString& title,
                             const QString& text)
{
    WebhookPost post;
    // The address is not judged here; a caller that needs that asks webhookUrlAcceptable first.
    post.url = webhookUrl(url);
    post.contentType = "application/json";
    switch (format) {
    case WebhookFormat::JsonContent:
        post.body = "{\"content\": \"" + jsonEscaped(titleAndText(title, text)).toUtf8() + "\"}";
        break;
    case WebhookFormat::JsonText:
        post.body = "{\"text\": \"" + jsonEscaped(titleAndText(title, text)).toUtf8() + "\"}";
        break;
    case WebhookFormat::Plain: {
        post.contentType = "text/plain; charset=utf-8";
        // Plain text needs no escaping, and the title travels in the header alone.
        post.body = text.toUtf8();
        const QByteArray header = titleHeaderValue(title);
        if (!header.isEmpty())
            post.headers.append({"Title", header});
        break;
    }
    case WebhookFormat::JsonCustom:
        post.body = filledTemplate(customTemplate, title, text).toUtf8();
        break;
    }
    return post;
}

} // namespace velto
