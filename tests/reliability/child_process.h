#pragma once

// Runs the real programs as child processes, for the fault tests that need a whole process:
// its start-up, its streams, its resource limits.

#include <signal.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

struct ChildRun {
  bool exited = false;  // ended by itself, not by a signal
  int status = -1;      // the exit status when it exited
  QByteArray out, err;
};

// How the child is started. The file-size limit and the other changes are made in the
// child between fork and exec; the child always starts with SIGXFSZ at its default, so that
// whatever the test's own parent ignores cannot hide a fault.
struct ChildSetup {
  QString workingDirectory;
  long long fileSizeLimit = -1;            // RLIMIT_FSIZE in bytes; -1 leaves it
  QString appendStdoutTo, appendStderrTo;  // files opened for appending, when set
  std::function<void()> inChild = [] {};   // more changes, async-signal-safe only
  int timeoutMs = 120000;                  // then the child is killed
};

inline ChildRun RunChild(const QString& program, const QStringList& args, const ChildSetup& setup) {
  QProcess child;
  child.setWorkingDirectory(setup.workingDirectory);
  if (!setup.appendStdoutTo.isEmpty()) {
    child.setStandardOutputFile(setup.appendStdoutTo, QIODevice::Append);
  }
  if (!setup.appendStderrTo.isEmpty()) {
    child.setStandardErrorFile(setup.appendStderrTo, QIODevice::Append);
  }
  const long long limit = setup.fileSizeLimit;
  const std::function<void()> inChild = setup.inChild;
  child.setChildProcessModifier([limit, inChild] {
    signal(SIGXFSZ, SIG_DFL);
    if (limit >= 0) {
      rlimit limited{};
      getrlimit(RLIMIT_FSIZE, &limited);
      limited.rlim_cur = static_cast<rlim_t>(limit);
      setrlimit(RLIMIT_FSIZE, &limited);
    }
    inChild();
  });
  child.start(program, args);
  ChildRun run;
  if (!child.waitForFinished(setup.timeoutMs)) {
    child.kill();
    child.waitForFinished();
    return run;
  }
  run.exited = child.exitStatus() == QProcess::NormalExit;
  run.status = child.exitCode();
  run.out = child.readAllStandardOutput();
  run.err = child.readAllStandardError();
  return run;
}
