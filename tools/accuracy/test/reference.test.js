// The check against published instants passes with the package as pinned
// and stops the generator when an instant is off by more than a minute.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { checkPublishedInstants, publishedInstants } = require('../src/reference');

test('the pinned ephemeris gives the published instants', () => {
  assert.deepStrictEqual(checkPublishedInstants(), publishedInstants.map((p) => p.what));
});

test('an instant two minutes off is refused by name', () => {
  const equinox = publishedInstants[0];
  const off = [{ ...equinox, at: '2000-03-20T07:37Z' }];
  assert.throws(() => checkPublishedInstants(off), /March equinox 2000: found 2000-03-20T07:35:15.\d+Z, published 2000-03-20T07:37Z/);
  const within = [{ ...equinox, at: '2000-03-20T07:36Z' }];
  assert.doesNotThrow(() => checkPublishedInstants(within));
});
