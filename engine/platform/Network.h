#pragma once
// What the device knows of its network connection.
namespace eng {

class Network {
  public:
    // True when any network interface other than loopback is up and running (mobile data,
    // Wi-Fi or a cable); says nothing of whether a given server answers. Read fresh each call.
    static bool Reachable();
};

}  // namespace eng
