#pragma once
// The program's own error classes. Every failure is reported by one of these; the
// message is what the user sees, the captured stack goes into error reports.

#include <QString>
#include <QStringList>
#include <exception>
#include <string>

class TVantException : public std::exception {
public:
    explicit TVantException(const QString& message);
    ~TVantException() override = default;

    const char* what() const noexcept override { return FWhat.c_str(); }
    const QString& Message() const { return FMessage; }
    // Symbolic frames of the stack where the error was raised, innermost first.
    const QStringList& StackTrace() const { return FStack; }

private:
    QString FMessage;
    std::string FWhat;
    QStringList FStack;
};

// Symbolic frames of the calling stack, innermost first, without the SkipFrames innermost
// ones (this routine itself is never listed).
QStringList CaptureStackTrace(int SkipFrames = 0);

#define VANT_DECLARE_EXCEPTION(Name, Base)                                                                             \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        explicit Name(const QString& message) : Base(message) {}                                                       \
    };

VANT_DECLARE_EXCEPTION(EFileVersionError, TVantException)
VANT_DECLARE_EXCEPTION(EFileNotFound, TVantException)
VANT_DECLARE_EXCEPTION(EFileSaveError, TVantException)
VANT_DECLARE_EXCEPTION(EFormatError, TVantException)
VANT_DECLARE_EXCEPTION(EAssetLibTypeError, TVantException)
VANT_DECLARE_EXCEPTION(EDeleteFileError, TVantException)
VANT_DECLARE_EXCEPTION(EWorkerLoadPageException, TVantException)
