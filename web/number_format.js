// The browser's number format as the program is handed it: read through
// Intl by the page as it starts, and by node when the page is assembled, so
// that the texts put in the page's markup are made from the same format
// handed over the same way.
'use strict';

// The language: ?lang=de-DE, else the browser's first.
function unitfundLanguage(search, languages) {
  const asked = new URLSearchParams(search).get('lang');
  for (const candidate of [asked, ...languages, 'en-GB']) {
    if (!candidate) continue;
    try {
      return new Intl.Locale(candidate);
    } catch (e) {
      // not a language tag: the next
    }
  }
  return new Intl.Locale('en-GB');
}

// The separators of the language's numbers, and its region, which names the
// currency: what needs no answer from the program.
function unitfundPlainFormat(locale) {
  const plain = new Intl.NumberFormat(locale).formatToParts(1234567.5);
  const part = (type) => (plain.find((p) => p.type === type) || { value: '' }).value;
  return { locale, decimal: part('decimal'), group: part('group'), region: locale.maximize().region || '' };
}

// The whole format for the currency the program names for the region
// (none: the separators alone): what unitfundHandFormat hands over.
function unitfundCurrencyFormat({ locale, decimal, group, region }, currency) {
  let positive = [];
  let negative = [];
  if (currency) {
    const format = new Intl.NumberFormat(locale, { style: 'currency', currency });
    positive = format.formatToParts(1234.5).map(({ type, value }) => ({ type, value }));
    negative = format.formatToParts(-1234.5).map(({ type, value }) => ({ type, value }));
  }
  const symbol = (positive.find((p) => p.type === 'currency') || { value: '' }).value;
  return { region, currency, decimal, group, symbol, positive, negative };
}

// The format to the program, which works out the settings from it as the
// desktop does from its locale; `ccall` calls the program with its texts.
function unitfundHandFormat(ccall, { decimal, group, symbol, positive, negative }) {
  ccall('unitfund_number_format', null, ['string', 'string', 'string'], [decimal, group, symbol]);
  for (const [isNegative, parts] of [[0, positive], [1, negative]])
    for (const p of parts)
      ccall('unitfund_number_part', null, ['number', 'string', 'string'], [isNegative, p.type, p.value]);
}

// Each text goes to the program as its UTF-8 bytes and their count, never as
// a C string: a NUL stays part of the text, and a lone surrogate is written
// as U+FFFD, as TextEncoder writes it. The bytes are copied into the
// program's heap, not onto its stack (which a text of a few megabytes would
// overrun): gives ccall's types and arguments, and the function that frees
// the copies once the call is over.
const unitfundEncoder = new TextEncoder();
function unitfundTextArguments(program, types, args) {
  const programTypes = [];
  const programArgs = [];
  const copies = [];
  types.forEach((type, i) => {
    if (type === 'string') {
      const bytes = unitfundEncoder.encode(args[i]);
      const at = program._malloc(Math.max(bytes.length, 1));
      program.HEAPU8.set(bytes, at);
      copies.push(at);
      programTypes.push('number', 'number');
      programArgs.push(at, bytes.length);
    } else {
      programTypes.push(type);
      programArgs.push(args[i]);
    }
  });
  const release = () => copies.forEach((at) => program._free(at));
  return [programTypes, programArgs, release];
}

if (typeof module === 'object' && module.exports)
  module.exports = { unitfundPlainFormat, unitfundCurrencyFormat, unitfundHandFormat, unitfundTextArguments };
