// The single-instance guard on Windows (single_instance.cpp is the POSIX
// side; CMake builds one of the two). The guard is the named mutex: the first
// start makes it, a second start finds it there. The system closes a mutex
// with the last process holding it, so a crashed instance never blocks a
// start. A second start's request ("raise", or "open PATH") goes through a
// named pipe whose security descriptor lets in the current user alone, and
// it finds the running instance's window, restores it and brings it forward
// itself: Windows lets only the program in front give the focus away.
#include "app/single_instance.h"

#include <QStandardPaths>
#include <QWinEventNotifier>

#include <windows.h>

#include <sddl.h>

#include "core/files/windows_user.h"

namespace {

using namespace Qt::StringLiterals;

// A request is one short line; anything longer is not one of ours.
constexpr DWORD requestLimit = 32 * 1024;
// A client that connects and says nothing is given up on after this.
constexpr DWORD requestWaitMs = 2000;

QString pipeName(const QString &key)
{
    return u"\\\\.\\pipe\\"_s + key + u'-' + currentUserSid();
}

// Full access for the current user, nobody else (no inherited entries).
PSECURITY_DESCRIPTOR userOnlyDescriptor()
{
    const QString sddl = u"D:P(A;;GA;;;"_s + currentUserSid() + u')';
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (currentUserSid().isEmpty()
        || !::ConvertStringSecurityDescriptorToSecurityDescriptorW(widePath(sddl), SDDL_REVISION_1, &descriptor,
                                                                    nullptr))
        return nullptr;
    return descriptor;
}

QByteArray openRequest(const QString &path)
{
    return "open " + path.toUtf8().toPercentEncoding("/\\:") + '\n';
}

// Restores and brings forward the visible top-level windows of `process`.
void bringForwardWindowsOf(DWORD process)
{
    ::EnumWindows(
        [](HWND window, LPARAM wanted) -> BOOL {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != DWORD(wanted) || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER))
                return TRUE;
            if (::IsIconic(window))
                ::ShowWindow(window, SW_RESTORE);
            ::SetForegroundWindow(window);
            return FALSE;
        },
        LPARAM(process));
}

} // namespace

// The server end of the pipe, waiting for one client at a time without a
// thread: the connection's event wakes the event loop.
struct SingleInstance::Channel
{
    HANDLE pipe = INVALID_HANDLE_VALUE;
    OVERLAPPED connected{};
    QWinEventNotifier notifier;

    ~Channel()
    {
        notifier.setEnabled(false);
        if (pipe != INVALID_HANDLE_VALUE) {
            ::CancelIo(pipe);
            ::CloseHandle(pipe);
        }
        if (connected.hEvent)
            ::CloseHandle(connected.hEvent);
    }

    bool open(const QString &name)
    {
        PSECURITY_DESCRIPTOR descriptor = userOnlyDescriptor();
        if (!descriptor)
            return false;
        SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
        pipe = ::CreateNamedPipeW(widePath(name), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                                  requestLimit, 0, &attributes);
        ::LocalFree(descriptor);
        connected.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (pipe == INVALID_HANDLE_VALUE || !connected.hEvent)
            return false;
        notifier.setHandle(connected.hEvent);
        notifier.setEnabled(true);
        return waitForClient();
    }

    bool waitForClient()
    {
        ::ResetEvent(connected.hEvent);
        if (::ConnectNamedPipe(pipe, &connected))
            return true; // signalled already
        const DWORD error = ::GetLastError();
        if (error == ERROR_PIPE_CONNECTED)
            ::SetEvent(connected.hEvent);
        return error == ERROR_IO_PENDING || error == ERROR_PIPE_CONNECTED;
    }

    // The connected client's request, read until it closes its end.
    QByteArray readRequest()
    {
        QByteArray request;
        char piece[512];
        OVERLAPPED reading{};
        reading.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        while (request.size() < qsizetype(requestLimit)) {
            DWORD got = 0;
            if (!::ReadFile(pipe, piece, sizeof piece, &got, &reading)) {
                if (::GetLastError() != ERROR_IO_PENDING
                    || ::WaitForSingleObject(reading.hEvent, requestWaitMs) != WAIT_OBJECT_0
                    || !::GetOverlappedResult(pipe, &reading, &got, FALSE)) {
                    ::CancelIo(pipe);
                    break;
                }
            }
            if (got == 0)
                break;
            request.append(piece, qsizetype(got));
        }
        ::CloseHandle(reading.hEvent);
        ::DisconnectNamedPipe(pipe);
        return request;
    }
};

QString SingleInstance::privateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{
}

SingleInstance::~SingleInstance()
{
    m_channel.reset();
    if (m_mutex)
        ::CloseHandle(m_mutex);
}

bool SingleInstance::acquire()
{
    m_mutex = ::CreateMutexW(nullptr, FALSE, widePath(m_key));
    if (!m_mutex) {
        m_unavailable = true;
        m_notice = u"o mutex %1 não pôde ser criado; sem ele o programa não abre"_s.arg(m_key);
        return false;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        // The handle would keep the mutex alive after the running one ends.
        ::CloseHandle(m_mutex);
        m_mutex = nullptr;
        return false;
    }
    watchRequests();
    return true;
}

void SingleInstance::watchRequests()
{
    m_channel = std::make_unique<Channel>();
    if (!m_channel->open(pipeName(m_key))) {
        m_notice = u"o canal %1 não pôde ser aberto; um segundo início não trará esta janela à frente"_s.arg(
            pipeName(m_key));
        m_channel.reset();
        return;
    }
    connect(&m_channel->notifier, &QWinEventNotifier::activated, this, [this] {
        const QByteArray request = m_channel->readRequest();
        takeRequest(request);
        m_channel->waitForClient();
    });
}

void SingleInstance::takeRequest(const QByteArray &request)
{
    if (!request.endsWith('\n'))
        return;
    emit raiseRequested();
    takeOpenRequest(request);
}

void SingleInstance::takeOpenRequest(const QByteArray &request)
{
    if (!request.startsWith("open "))
        return;
    const QByteArray path = request.mid(5).trimmed();
    if (!path.isEmpty() && !path.contains(' '))
        emit openRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(path)));
}

// The running instance is let to take the focus, asked, and its window
// brought forward from here too.
bool SingleInstance::sendRequest(const QByteArray &request)
{
    const QString name = pipeName(m_key);
    if (!::WaitNamedPipeW(widePath(name), requestWaitMs))
        return false;
    const HANDLE pipe = ::CreateFileW(widePath(name), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE)
        return false;
    ULONG server = 0;
    if (::GetNamedPipeServerProcessId(pipe, &server))
        ::AllowSetForegroundWindow(server);
    DWORD written = 0;
    const bool sent = ::WriteFile(pipe, request.constData(), DWORD(request.size()), &written, nullptr)
        && written == DWORD(request.size());
    ::CloseHandle(pipe);
    if (server && server != ::GetCurrentProcessId())
        bringForwardWindowsOf(server);
    return sent;
}

bool SingleInstance::leaveRequest(const QByteArray &request)
{
    return sendRequest(request);
}

bool SingleInstance::askRunningInstanceToRaise()
{
    return leaveRequest("raise\n");
}

bool SingleInstance::askRunningInstanceToOpen(const QString &path)
{
    return leaveRequest(openRequest(path));
}
