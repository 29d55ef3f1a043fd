// Reference values of one case from the ephemeris: what the almanac page
// shows for 12:00 local standard time at a place.
'use strict';
const A = require('astronomy-engine');

const J2000 = 2451545.0;
const timeOf = (julianDate) => new A.AstroTime(julianDate - J2000);

// Geocentric apparent right ascension (hours), declination (degrees) of the
// Sun on the true equator and equinox of date.
function sunEquatorOfDate(time) {
  const eqj = A.GeoVector(A.Body.Sun, time, true);
  return A.EquatorFromVector(A.RotateVector(A.Rotation_EQJ_EQD(time), eqj));
}

// Apparent minus mean solar time, minutes: the Sun's Greenwich hour angle
// against Universal Time counted from noon.
function equationOfTime(time) {
  const sun = sunEquatorOfDate(time);
  const hourAngle = A.SiderealTime(time) - sun.ra;
  const meanSolar = ((time.ut + 0.5) % 1 + 1) % 1 * 24 - 12;
  let h = hourAngle - meanSolar;
  h = ((h + 12) % 24 + 24) % 24 - 12;
  return h * 60;
}

// The last new moon at or before the time.
function lastNewMoon(time) {
  const ageGuess = A.MoonPhase(time) / 360 * 29.530589;
  const found = A.SearchMoonPhase(0, time.AddDays(-ageGuess - 3), 6);
  if (!found || found.ut > time.ut) throw new Error(`no new moon found before ${time}`);
  return found;
}

function moonAge(time) { return time.ut - lastNewMoon(time).ut; }

// Sunrise and sunset of the local date as minutes of local standard time
// after its midnight (upper limb, standard refraction); null when the Sun
// does not rise (or set) within that day. The set searched is the first
// one after the rise, so a set past midnight keeps to the day it ends.
function riseAndSet(place, midnightJulianDate) {
  const observer = new A.Observer(place.latitude, place.longitude, 0);
  const start = timeOf(midnightJulianDate);
  const rise = A.SearchRiseSet(A.Body.Sun, observer, +1, start, 1);
  const set = A.SearchRiseSet(A.Body.Sun, observer, -1, rise || start, 1);
  const minutes = (t) => (t ? (t.ut - start.ut) * 1440 : null);
  return { sunrise: minutes(rise), sunset: minutes(set) };
}

// zone: hours ahead of UT. Returns the row's values.
function referenceFor(place, date, julianDay) {
  const midnight = julianDay(date.year, date.month, date.day) - place.zone / 24;
  const noon = midnight + 0.5;
  const time = timeOf(noon);
  const sun = sunEquatorOfDate(time);
  const { sunrise, sunset } = riseAndSet(place, midnight);
  return {
    julianDate: noon,
    sunrise,
    sunset,
    declination: sun.dec,
    equationOfTime: equationOfTime(time),
    moonIlluminated: A.Illumination(A.Body.Moon, time).phase_fraction * 100,
    moonAge: moonAge(time),
    sunDistanceKm: A.GeoVector(A.Body.Sun, time, false).Length() * A.KM_PER_AU,
    moonDistanceKm: A.GeoMoon(time).Length() * A.KM_PER_AU,
  };
}

// Published instants the reference must reproduce within a minute before
// it is trusted, and what must hold at them.
const publishedInstants = [
  { what: 'March equinox 2000', at: '2000-03-20T07:35Z',
    find: () => A.Seasons(2000).mar_equinox,
    holds: (t) => Math.abs(sunEquatorOfDate(t).dec) < 0.001 },
  { what: 'June solstice 2000', at: '2000-06-21T01:48Z',
    find: () => A.Seasons(2000).jun_solstice,
    holds: (t) => [-0.5, 0.5].every((d) => sunEquatorOfDate(t.AddDays(d)).dec < sunEquatorOfDate(t).dec) },
  { what: 'new moon 6 January 2000', at: '2000-01-06T18:14Z',
    find: () => lastNewMoon(timeOf(2451550.5 + 1)),
    holds: (t) => A.Illumination(A.Body.Moon, t).phase_fraction < 0.001 },
];

// Throws naming the first instant that is off.
function checkPublishedInstants(instants = publishedInstants) {
  for (const p of instants) {
    const expected = new Date(p.at).getTime();
    const found = p.find();
    const offMinutes = (found.date.getTime() - expected) / 60000;
    if (!(Math.abs(offMinutes) <= 1)) throw new Error(`${p.what}: found ${found.date.toISOString()}, published ${p.at}`);
    if (!p.holds(found)) throw new Error(`${p.what}: the reference's own values disagree at ${found.date.toISOString()}`);
  }
  return instants.map((p) => p.what);
}

module.exports = { referenceFor, checkPublishedInstants, publishedInstants };
