/*
 * Reads and writes the simulator's two clocks as numbers in the shared variable store, so a change
 * made through Clock is what every other reader of those tokens sees.
 */
#include "engine/clock.h"

#include "host_numbers.h"

namespace gaugehost {

double Clock::simulation_time() const {
    return variables_.number(token::simulation_time);
}
void Clock::set_simulation_time(double seconds) {
    variables_.set(token::simulation_time, seconds);
}
double Clock::time_of_day() const {
    return variables_.number(token::time_of_day);
}
void Clock::set_time_of_day(double seconds) {
    variables_.set(token::time_of_day, seconds);
}

}  // namespace gaugehost
