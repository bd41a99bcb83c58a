#pragma once
// Windows of one class across the processes of one user: the process that
// registered the class first holds a lock for it and listens on a socket,
// through which another process asks it to bring its window forward.
#include <string>

// Takes the class's lock when no other process holds it, and opens the channel.
void ClaimClassInstance(const std::u16string& className);
void ReleaseClassInstance(const std::u16string& className);
// True while another process of this user holds the class's lock.
bool IsClassRunningElsewhere(const std::u16string& className);
// Sends a request ("raise", or "show N") to the process that holds the class.
bool SendInstanceRequest(const std::u16string& className, const std::string& request);
// Carries out the requests that arrived for the classes held here.
void ServeInstanceRequests();
