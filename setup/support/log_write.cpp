// CLogBase's record writing on the log thread.
#include <cstring>
#include <vector>

#include "support/log_base.h"
#include "support/log_record.h"

namespace {

void MoveToEnd(HANDLE file) {
  LARGE_INTEGER zero = {};
  SetFilePointerEx(file, zero, nullptr, FILE_END);
}

}  // namespace

void CLogBase::WriteWideText(LPCWSTR text) {
  if (text == nullptr || !m_file.IsValid()) return;
  MoveToEnd(m_file.Get());
  // Characters the ANSI code page lacks become its default character.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return;
  std::vector<char> narrow(size_t(bytes), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), bytes, nullptr, nullptr) <= 0) return;
  // Without the terminating zero; an empty text builds no record.
  WriteRecord(reinterpret_cast<const BYTE*>(narrow.data()), DWORD(bytes - 1));
}

void CLogBase::WriteNarrowText(LPCSTR text) {
  if (text == nullptr || !m_file.IsValid()) return;
  MoveToEnd(m_file.Get());
  WriteRecord(reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text)));
}

HRESULT CLogBase::WriteRecord(const BYTE* bytes, DWORD count) {
  if (!m_file.IsValid()) return E_FAIL;
  std::vector<BYTE> record;
  const HRESULT built = BuildLogRecord(bytes, count, record);
  if (FAILED(built)) return built;
  DWORD written = 0;
  const BOOL ok = WriteFile(m_file.Get(), record.data(), DWORD(record.size()), &written, nullptr);
  return ok && written == record.size() ? S_OK : E_FAIL;
}
