#pragma once
// Every message box, question, input box and error dialog goes through here, so
// tests can script the answers and read back what was shown.

#include <QString>
#include <optional>

namespace velto {

enum class MsgIcon { None, Information, Warning, Critical, Question };
// SaveDiscardCancel answers Yes for Save and No for Discard; SaveDiscardShowCancel
// has "Show changes" as well, answered Show.
enum class MsgButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    SaveDiscardCancel,
    SaveDiscardShowCancel
};
enum class MsgAnswer { Ok, Cancel, Yes, No, Show };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgAnswer message(const QString& text, MsgIcon icon, const QString& title,
                              MsgButtons buttons = MsgButtons::Ok) = 0;
    // The text typed, or nothing when the user cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& initial = {}) = 0;
    // The tool's own modal error dialog: a title and a description.
    virtual void errorDialog(const QString& title, const QString& description) = 0;
};

// Answers nothing and shows nothing; for code paths that run without a user.
class SilentPrompter final : public Prompter {
public:
    MsgAnswer message(const QString&, MsgIcon, const QString&, MsgButtons buttons) override
    {
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void errorDialog(const QString&, const QString&) override {}
};

} // namespace velto
