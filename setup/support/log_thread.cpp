// CLogBase on the log thread: opening the file, handling queued texts and the flush
// timer, closing.
#include <memory>

#include "support/file_links.h"
#include "support/folder_helpers.h"
#include "support/log_base.h"
#include "support/log_reset.h"
#include "support/log_texts.h"

namespace {

constexpr LONGLONG kFourGiB = 4LL << 30;
constexpr LONGLONG kMiB = 1048576;

LARGE_INTEGER Distance(LONGLONG value) {
  LARGE_INTEGER distance;
  distance.QuadPart = value;
  return distance;
}

// Frees a text taken from the queue without writing it.
void FreeQueuedText(const MSG& message) {
  if (message.wParam)
    delete[] reinterpret_cast<wchar_t*>(message.lParam);
  else
    delete[] reinterpret_cast<char*>(message.lParam);
}

}  // namespace

LONGLONG CLogBase::SizeLimitBytes() const { return LONGLONG(m_sizeLimitMiB) * kMiB; }

bool CLogBase::OpenFile() {
  EnsureFolderForFile(m_path.c_str());
  // The log is never written through a link or into a file that has other names too.
  RemoveSharedName(m_path.c_str());
  HANDLE file = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  m_file.Reset(file);
  if (!IsSoleName(file)) {
    m_file.Reset();
    return false;
  }

  bool usable = true;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size) || size.QuadPart >= kFourGiB || size.QuadPart >= SizeLimitBytes())
    usable = ResetLogSize(file, kLogResetKeepBytes);
  if (!usable) {
    // A file that could not be cut down is left exactly as it is for this run.
    m_file.Reset();
    return false;
  }
  SetFilePointerEx(file, Distance(0), nullptr, FILE_END);
  return true;
}

void CLogBase::OnThreadBegin(void* param) {
  m_file.Reset();
  m_active = OpenFile();
  // COM, the message queue, the synchronous-call message.
  CMessageThread::OnThreadBegin(nullptr);
  if (m_active) {
    m_flushTimerId = SetTimer(nullptr, kLogFlushTimerId, kLogFlushIntervalMs, nullptr);
    WriteWideText(kLogBeginBanner);
    QueueLine(kLogHeaderFormat, int(GetCurrentProcessId()), m_version.c_str(), GetCommandLineW());
  }
  // Start returns only now: the header is queued ahead of every line and of a stop
  // request, so a run that ends at once still has it.
  SignalReady(param);
}

LRESULT CLogBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  if (message == WM_LOG_TEXT) {
    if (lParam == 0) return 0;
    if (wParam) {
      std::unique_ptr<wchar_t[]> text(reinterpret_cast<wchar_t*>(lParam));
      WriteWideText(text.get());
    } else {
      std::unique_ptr<char[]> text(reinterpret_cast<char*>(lParam));
      WriteNarrowText(text.get());
    }
  } else if (message == WM_TIMER && m_flushTimerId != 0 && wParam == m_flushTimerId) {
    FlushOnTimer();
  }
  return 0;
}

void CLogBase::FlushOnTimer() {
  if (!m_file.IsValid()) return;
  LARGE_INTEGER position = {};
  if (!SetFilePointerEx(m_file.Get(), Distance(0), &position, FILE_CURRENT)) return;
  // Past the limit the file is only cut at the next open.
  if (position.QuadPart >= kFourGiB || position.QuadPart >= SizeLimitBytes()) return;
  FlushFileBuffers(m_file.Get());
  SetEndOfFile(m_file.Get());
}

void CLogBase::OnThreadEnd(void* param) {
  if (m_file.IsValid()) {
    WriteWideText(kLogEndBanner);
    FlushFileBuffers(m_file.Get());
    m_file.Reset();
  }
  m_active = false;
  // The stop queues nothing behind its WM_QUIT, but a WM_QUIT posted from elsewhere can
  // leave texts behind; they are never written: free them.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_LOG_TEXT, WM_LOG_TEXT, PM_REMOVE)) FreeQueuedText(message);
  CMessageThread::OnThreadEnd(param);
  if (m_flushTimerId != 0) {
    KillTimer(nullptr, m_flushTimerId);
    m_flushTimerId = 0;
  }
}
