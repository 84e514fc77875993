// The firewall's COM interfaces: the manager (CLSID_NetFwMgr) leads through the local
// policy and the current profile to its authorized applications; new entries are made
// with CLSID_NetFwAuthorizedApplication. The entries are kept in the machine's registry,
// where every process of the machine sees them.
//
// With "Available=0" in section [Firewall] of machine.ini the firewall service is missing:
// creating the manager fails with HRESULT_FROM_WIN32(ERROR_SERVICE_DOES_NOT_EXIST).
// The IDispatch methods answer that there is no type information (GetIDsOfNames and Invoke:
// E_NOTIMPL); the profile's remote administration, ICMP, open-port and service settings
// and the manager's port and ICMP queries return E_NOTIMPL.
#pragma once

#include "win32/com.h"

#define ERROR_SERVICE_DOES_NOT_EXIST 1060L

typedef enum NET_FW_PROFILE_TYPE_ {
  NET_FW_PROFILE_DOMAIN = 0,
  NET_FW_PROFILE_STANDARD = 1,
  NET_FW_PROFILE_CURRENT = 2,
  NET_FW_PROFILE_TYPE_MAX = 3,
} NET_FW_PROFILE_TYPE;

typedef enum NET_FW_IP_VERSION_ {
  NET_FW_IP_VERSION_V4 = 0,
  NET_FW_IP_VERSION_V6 = 1,
  NET_FW_IP_VERSION_ANY = 2,
  NET_FW_IP_VERSION_MAX = 3,
} NET_FW_IP_VERSION;

typedef enum NET_FW_SCOPE_ {
  NET_FW_SCOPE_ALL = 0,
  NET_FW_SCOPE_LOCAL_SUBNET = 1,
  NET_FW_SCOPE_CUSTOM = 2,
  NET_FW_SCOPE_MAX = 3,
} NET_FW_SCOPE;

typedef enum NET_FW_IP_PROTOCOL_ {
  NET_FW_IP_PROTOCOL_TCP = 6,
  NET_FW_IP_PROTOCOL_UDP = 17,
  NET_FW_IP_PROTOCOL_ANY = 256,
} NET_FW_IP_PROTOCOL;

inline constexpr CLSID CLSID_NetFwMgr = {0x304CE942, 0x6E39, 0x40D8, {0x94, 0x3A, 0xB9, 0x13, 0xC4, 0x0C, 0x9C, 0xD4}};
inline constexpr CLSID CLSID_NetFwAuthorizedApplication = {
    0xEC9846B3, 0x2762, 0x4A6B, {0xA2, 0x14, 0x6A, 0xCB, 0x60, 0x34, 0x62, 0xD2}};
inline constexpr IID IID_INetFwMgr = {0xF7898AF5, 0xCAC4, 0x4632, {0xA2, 0xEC, 0xDA, 0x06, 0xE5, 0x11, 0x1A, 0xF2}};
inline constexpr IID IID_INetFwPolicy = {0xD46D2478, 0x9AC9, 0x4008, {0x9D, 0xC7, 0x55, 0x63, 0xCE, 0x55, 0x36, 0xCC}};
inline constexpr IID IID_INetFwProfile = {0x174A0DDA, 0xE9F9, 0x449D, {0x99, 0x3B, 0x21, 0xAB, 0x66, 0x7C, 0xA4, 0x56}};
inline constexpr IID IID_INetFwAuthorizedApplications = {
    0x644EFD52, 0xCCF9, 0x486C, {0x97, 0xA2, 0x39, 0xF3, 0x52, 0x57, 0x0B, 0x30}};
inline constexpr IID IID_INetFwAuthorizedApplication = {
    0xB5E64FFA, 0xC2C5, 0x444E, {0xA3, 0x01, 0xFB, 0x5E, 0x00, 0x01, 0x80, 0x50}};

struct INetFwRemoteAdminSettings;
struct INetFwIcmpSettings;
struct INetFwOpenPorts;
struct INetFwServices;
struct INetFwProfile;
struct INetFwAuthorizedApplications;

// Methods of every interface in its slot order.
struct INetFwAuthorizedApplication : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ProcessImageFileName(BSTR* imageFileName) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ProcessImageFileName(BSTR imageFileName) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IpVersion(NET_FW_IP_VERSION* ipVersion) = 0;
  // Only NET_FW_IP_VERSION_ANY.
  virtual HRESULT STDMETHODCALLTYPE put_IpVersion(NET_FW_IP_VERSION ipVersion) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Scope(NET_FW_SCOPE* scope) = 0;
  // NET_FW_SCOPE_ALL or NET_FW_SCOPE_LOCAL_SUBNET; a custom scope comes from RemoteAddresses.
  virtual HRESULT STDMETHODCALLTYPE put_Scope(NET_FW_SCOPE scope) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RemoteAddresses(BSTR* remoteAddrs) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RemoteAddresses(BSTR remoteAddrs) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) = 0;
};

struct INetFwAuthorizedApplications : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Count(long* count) = 0;
  // An entry with the same image path (compared without regard to case) is replaced.
  virtual HRESULT STDMETHODCALLTYPE Add(INetFwAuthorizedApplication* app) = 0;
  virtual HRESULT STDMETHODCALLTYPE Remove(BSTR imageFileName) = 0;
  // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a path that has no entry.
  virtual HRESULT STDMETHODCALLTYPE Item(BSTR imageFileName, INetFwAuthorizedApplication** app) = 0;
  // An IEnumVARIANT over the entries as they are now, each a VT_DISPATCH application.
  virtual HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** newEnum) = 0;
};

struct INetFwProfile : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Type(NET_FW_PROFILE_TYPE* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_FirewallEnabled(VARIANT_BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_FirewallEnabled(VARIANT_BOOL enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ExceptionsNotAllowed(VARIANT_BOOL* notAllowed) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ExceptionsNotAllowed(VARIANT_BOOL notAllowed) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_NotificationsDisabled(VARIANT_BOOL* disabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_NotificationsDisabled(VARIANT_BOOL disabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL* disabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL disabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RemoteAdminSettings(INetFwRemoteAdminSettings** remoteAdminSettings) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IcmpSettings(INetFwIcmpSettings** icmpSettings) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_GloballyOpenPorts(INetFwOpenPorts** openPorts) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Services(INetFwServices** services) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AuthorizedApplications(INetFwAuthorizedApplications** apps) = 0;
};

struct INetFwPolicy : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_CurrentProfile(INetFwProfile** profile) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProfileByType(NET_FW_PROFILE_TYPE profileType, INetFwProfile** profile) = 0;
};

struct INetFwMgr : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_LocalPolicy(INetFwPolicy** localPolicy) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentProfileType(NET_FW_PROFILE_TYPE* profileType) = 0;
  virtual HRESULT STDMETHODCALLTYPE RestoreDefaults() = 0;
  virtual HRESULT STDMETHODCALLTYPE IsPortAllowed(BSTR imageFileName, NET_FW_IP_VERSION ipVersion, LONG portNumber,
                                                  BSTR localAddress, NET_FW_IP_PROTOCOL ipProtocol, VARIANT* allowed,
                                                  VARIANT* restricted) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsIcmpTypeAllowed(NET_FW_IP_VERSION ipVersion, BSTR localAddress, BYTE type,
                                                      VARIANT* allowed, VARIANT* restricted) = 0;
};
