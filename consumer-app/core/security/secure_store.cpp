/*
 * Reads, writes and deletes text entries in the system keychain through QtKeychain jobs under one
 * service name, waiting for each job with a timeout. Every job disables the insecure fallback and
 * deletes itself, so run copies the results out as soon as the job finishes. A missing entry reads
 * as nothing and is not an error to delete. Any other keychain error becomes a StorageError naming
 * the operation.
 */
#include "secure_store.h"

#include "errors.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace vell {

namespace {

template <class Job> Job* newJob(const QString& service, const QString& key) {
    auto* job = new Job(service);
    job->setAutoDelete(true);
    // With no secure backend available, the job fails instead of falling back to plain storage.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

struct Outcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString textData;
};

// Starts the job and waits for its end. Everything is copied out at once: the job deletes
// itself after it finishes.
QCoro::Task<Outcome> run(QKeychain::Job* job, std::chrono::milliseconds timeout) {
    job->start();
    // A false result means the timeout elapsed before finished was emitted.
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    if (!finished) throw TimeoutError(QStringLiteral("secure store did not answer"));
    Outcome outcome{job->error(), job->errorString(), {}};
    // Only read jobs carry text; write and delete outcomes keep it empty.
    if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(job))
        outcome.textData = reader->textData();
    co_return outcome;
}

[[noreturn]] void fail(const QString& what, const QString& errorText) {
    throw StorageError(QStringLiteral("secure store %1 failed: %2").arg(what, errorText));
}

} // namespace

SystemDesktopSecrets::SystemDesktopSecrets(QString service, std::chrono::milliseconds jobTimeout)
    : _service(std::move(service)), _jobTimeout(jobTimeout) {}

QCoro::Task<std::optional<QString>> SystemDesktopSecrets::read(QString key) {
    auto* job = newJob<QKeychain::ReadPasswordJob>(_service, key);
    const Outcome outcome = co_await run(job, _jobTimeout);
    // A missing entry is an empty result rather than a failure.
    if (outcome.error == QKeychain::EntryNotFound) co_return std::nullopt;
    if (outcome.error != QKeychain::NoError) fail(QStringLiteral("read"), outcome.errorText);
    co_return outcome.textData;
}

QCoro::Task<> SystemDesktopSecrets::write(QString key, QString value) {
    auto* job = newJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    const Outcome outcome = co_await run(job, _jobTimeout);
    if (outcome.error != QKeychain::NoError) fail(QStringLiteral("write"), outcome.errorText);
}

QCoro::Task<> SystemDesktopSecrets::remove(QString key) {
    auto* job = newJob<QKeychain::DeletePasswordJob>(_service, key);
    const Outcome outcome = co_await run(job, _jobTimeout);
    // Deleting an entry that does not exist succeeds, so clearing twice is harmless.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        fail(QStringLiteral("delete"), outcome.errorText);
}

} // namespace vell
