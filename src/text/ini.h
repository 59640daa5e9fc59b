#pragma once
// Initialisation files: "[section]" headers and "key=value" lines. Section and key
// names compare without regard to case, the first match wins, values are trimmed,
// and an empty or missing value reads "0".

#include <QString>
#include <QStringList>
#include <QStringView>

namespace velto {

// A parsed file, for readers that look up many keys of one file.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(QStringView text);

    // The raw value (trimmed), or a null string when the key is absent.
    QString find(QStringView section, QStringView key) const;
    // As the tool reads keys: absent or empty gives "0".
    QString value(QStringView section, QStringView key) const;
    // Adds or replaces one key, keeping every other line as it was.
    void set(QStringView section, QStringView key, QStringView value);
    // The file text, lines joined by CR LF, without a final line end.
    QString text() const;

private:
    // Index of the header line of the first matching section, or -1.
    qsizetype sectionStart(QStringView section) const;
    qsizetype sectionEnd(qsizetype header) const;
    QStringList m_lines;
};

// Reads one key; "0" when missing or empty. When the file exists but cannot be
// read, error (if given) receives the description; the caller reports it.
QString readIniValue(QStringView section, QStringView key, const QString& file,
                     QString* error = nullptr);
// Adds or replaces one key; the rest of the file stays as it was. The file is
// replaced atomically. False when it cannot be written.
bool writeIniValue(const QString& file, QStringView section, QStringView key, QStringView value);

// "01" and " 1" count as 1, as a number read from a key does.
int iniNumber(QStringView value);

} // namespace velto
