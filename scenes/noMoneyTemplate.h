#pragma once
// The not-enough-money notice ("Prefabs/UI/NoMoneytPfb"): a red pill with a coin and the
// message, carrying noMoneyUI on its root; and in the same look the notice that progress could
// not be saved ("Prefabs/UI/SaveFailedNotice").
namespace kestrel {

class noMoneyTemplate {
  public:
    static void Register();
};

}  // namespace kestrel
