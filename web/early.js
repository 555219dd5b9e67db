// The page's first script, run as soon as the window's markup has been read
// and before the program is even decoded. The markup holds what the program
// shows at its start in the format it was made with (unitfundPrerendered,
// put before this script when the page is assembled): where the browser's
// format or the stored figures' style differs, the texts that hang on it
// are cleared for the program to fill (data-varies: the fields, and what
// they hang on). It keeps what the user does before the program is ready:
// the boxes typed in, the buttons pressed and the program's shortcuts,
// which the page's script hands to the program once it has started.
const unitfundEarly = (() => {
  const made = unitfundPrerendered;
  const page = document.getElementById('window');

  const plain = unitfundPlainFormat(
    unitfundLanguage(location.search, [...(navigator.languages || []), navigator.language]));
  // The region names the currency: the same region, the same currency.
  const currencyFormat = plain.region === made.format.region ? unitfundCurrencyFormat(plain, made.format.currency) : null;
  const differs = new Set();
  if (plain.decimal !== made.format.decimal || plain.group !== made.format.group) differs.add('separators');
  if (!currencyFormat || JSON.stringify([currencyFormat.positive, currencyFormat.negative]) !==
    JSON.stringify([made.format.positive, made.format.negative])) differs.add('currency');
  // Each text that hangs on what differs is cleared for the program to
  // fill: a box is left empty rather than showing "0.5" to a browser that
  // writes "0,5".
  const clear = (element, fields) => {
    for (const field of fields.split(' ')) {
      if (field === 'value') element.value = '';
      else if (field === 'text') element.textContent = '';
      else element.removeAttribute('title');
    }
  };
  const varying = [...page.querySelectorAll('[data-varies]')].map((element) => {
    const [fields, on] = element.dataset.varies.split(':');
    return { element, fields, on: on.split(' ') };
  });
  for (const v of varying) if (v.on.some((d) => differs.has(d))) clear(v.element, v.fields);

  // Figures to the penny, kept in the browser's local storage, read once:
  // reading it takes a few milliseconds, so the texts it changes are shown
  // only once it has been read, after the first frame. A browser that
  // keeps no storage for the page (a private window, storage turned off)
  // still has the setting until the page is closed.
  const pennyKey = 'unitfund.figuresToThePenny';
  let pennyStored = null;
  function penny() {
    if (pennyStored !== null) return pennyStored;
    try {
      pennyStored = localStorage.getItem(pennyKey) === 'true';
    } catch (e) {
      pennyStored = false;
    }
    if (pennyStored) for (const v of varying) if (v.on.includes('penny')) clear(v.element, v.fields);
    delete page.dataset.unread;
    return pennyStored;
  }
  requestAnimationFrame(() => setTimeout(penny));
  function storePenny(on) {
    pennyStored = on;
    try {
      localStorage.setItem(pennyKey, String(on));
    } catch (e) {
      // no storage for this page: the setting lasts while it is open
    }
  }

  // The shortcut a key press spells, as the layout's actions spell theirs.
  function shortcutOf(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return '';
    let key = event.key;
    if (key === '=') key = '+'; // plus shares its key with "=" on most keyboards
    if (key.length === 1) key = key.toUpperCase();
    return `Ctrl+${event.shiftKey && key !== '+' ? 'Shift+' : ''}${key}`;
  }

  // Until the program is ready: what it is to be handed, in order.
  let ready = false;
  const pending = []; // { button } pressed or { shortcut } typed
  const edited = new Set(); // the boxes typed in, by name
  page.addEventListener('click', (event) => {
    const button = !ready && event.target instanceof Element && event.target.closest('button');
    if (button && page.contains(button)) pending.push({ button: button.id });
  });
  page.addEventListener('input', (event) => {
    if (!ready && event.target.id) edited.add(event.target.id);
  });
  document.addEventListener('keydown', (event) => {
    if (ready) return;
    const shortcut = shortcutOf(event);
    // In a box, Ctrl+Z undoes the typing, as a desktop's box does.
    if (!made.shortcuts.includes(shortcut) || (shortcut === 'Ctrl+Z' && event.target instanceof HTMLInputElement))
      return;
    event.preventDefault();
    pending.push({ shortcut });
  });

  return {
    plain,
    currencyFormat,
    penny,
    storePenny,
    shortcutOf,
    // What the user did before now; from now on the page's script takes it.
    takeInput() {
      ready = true;
      return { pending, edited: [...edited] };
    },
  };
})();
