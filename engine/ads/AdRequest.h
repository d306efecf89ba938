#pragma once
// An ad request. The game asks with the default one: no keywords, test devices or extras.
namespace engine {

struct AdRequest {
  class Builder {
   public:
    AdRequest Build() const { return {}; }
  };
};

}  // namespace engine
