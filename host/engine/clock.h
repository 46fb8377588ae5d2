// The simulator's clocks, as the host keeps them in its variables: the
// simulation time (token 604) and the time of day (token 557).
#pragma once

#include "engine/variables.h"

namespace gaugehost {

class Clock {
public:
    explicit Clock(VariableStore& variables) : variables_(variables) {}
    double simulation_time() const;  // seconds
    void set_simulation_time(double seconds);
    double time_of_day() const;  // seconds since midnight
    void set_time_of_day(double seconds);

private:
    VariableStore& variables_;
};

}  // namespace gaugehost
