// Checks a vek-report page from inside a real browser: the drawn blocks and
// the labels agree with the totals, the top answers have colours apart,
// days off are drawn apart, nothing from the log became markup or script,
// the chart is laid out and nothing scrolls sideways. The test puts this
// script into a copy of the page (the page itself allows no script); the
// result goes into the page as "N passed, N failed" for --dump-dom to show.
(function () {
  const results = [];
  const check = (ok, what) => results.push((ok ? 'ok   ' : 'FAIL ') + what);
  const fmt = (s) => {
    const m = Math.floor((s + 30) / 60);
    return Math.floor(m / 60) + ':' + String(m % 60).padStart(2, '0');
  };
  const width = (el) => Number(el.getAttribute('width'));
  const sum = (list) => list.reduce((a, el) => a + width(el), 0);
  const shown = (el) => getComputedStyle(el).display !== 'none';

  // What every part below looks at; a page lacking a part fails that
  // part's checks only.
  const chart = document.querySelector('#chart');
  const resolution = chart ? chart.dataset.resolution : 'none';
  const blocks = Array.from(document.querySelectorAll('#chart svg:not(.defs) rect'));
  const chartRows = Array.from(document.querySelectorAll('#chart .row'));
  const rows = Array.from(document.querySelectorAll('#totals tbody tr'));
  const ownRows = rows.filter((r) => r.dataset.colour !== 'other');
  const groupsDrawn = new Set(blocks.filter((b) => b.dataset.kind === 'answer' && b.dataset.group !== 'other').map((b) => b.dataset.group));
  const fill = (el) => getComputedStyle(el).fill;
  const part = (name, fn) => {
    try { fn(); } catch (e) { check(false, name + ': ' + e); }
  };

  part('the rows', () => {
    check(['day', 'week', 'month'].includes(resolution) && document.querySelector('#resolution').textContent.includes('One row per ' + resolution),
          'the page states its rows: one per ' + resolution);
    check(blocks.length > 0, 'the chart has blocks (' + blocks.length + ')');
  });

  part('totals', () => {
    // Totals table against the chart, per answer; the answers without a
    // colour of their own are drawn together as "other".
    const foot = (kind) => Number(document.querySelector('#totals tfoot tr[data-kind="' + kind + '"]').dataset.seconds);
    const tracked = foot('tracked');
    let rowSum = 0, otherSum = 0;
    for (const row of rows) {
      const g = row.dataset.group;
      const s = Number(row.dataset.seconds);
      rowSum += s;
      if (row.dataset.colour === 'other') {
        otherSum += s;
      } else {
        const drawn = sum(blocks.filter((b) => b.dataset.group === g));
        check(drawn === s, 'answer ' + g + ': chart blocks ' + drawn + ' s, table ' + s + ' s');
      }
      const label = row.querySelector('.time').textContent;
      check(label === fmt(s), 'answer ' + g + ': label ' + label + ' shows ' + fmt(s));
      const share = (100 * s / tracked).toFixed(1) + '%';
      check(row.querySelector('.share').textContent === share, 'answer ' + g + ': share ' + share);
      const bar = row.querySelector('td.bar rect');
      if (shown(row.querySelector('td.bar'))) {
        const box = bar.getBoundingClientRect().width;
        const whole = bar.ownerSVGElement.getBoundingClientRect().width;
        check(whole > 0 && Math.abs(box / whole - s / tracked) < 0.005,
              'answer ' + g + ': bar drawn ' + (box / whole).toFixed(3) + ' of its column, share ' + (s / tracked).toFixed(3));
      }
    }
    check(rowSum === tracked, 'the answers add up to the tracked total ' + tracked);
    const otherDrawn = sum(blocks.filter((b) => b.dataset.group === 'other'));
    check(otherDrawn === otherSum, 'the other answers: chart ' + otherDrawn + ' s, table ' + otherSum + ' s');
    check(groupsDrawn.size === ownRows.length, 'every answer drawn in its colour has its row (' + ownRows.length + ')');
    // Every row of the rest (unanswered ... not matching) the page has.
    const restKinds = Array.from(document.querySelectorAll('#totals tfoot tr.rest')).map((r) => r.dataset.kind);
    for (const kind of restKinds) {
      const drawn = sum(blocks.filter((b) => b.dataset.kind === kind));
      check(drawn === foot(kind), kind + ': chart ' + drawn + ' s, total ' + foot(kind) + ' s');
      const label = document.querySelector('#totals tfoot tr[data-kind="' + kind + '"] .time').textContent;
      check(label === fmt(foot(kind)), kind + ': label ' + label);
    }

  });
  part('colours', () => {
    // Colours: the top answers (up to nine) each have their own, apart from
    // the rest's and every kind's; the legend shows the same.
    const topFills = ownRows.map((r) => fill(blocks.find((b) => b.dataset.group === r.dataset.group)));
    check(ownRows.length === Math.min(9, rows.length), 'the top ' + ownRows.length + ' answers have colours of their own');
    check(new Set(topFills).size === topFills.length, 'the top answers\' colours are pairwise distinct: ' + topFills.slice(0, 12).join(' '));
    const restFills = new Set(blocks.filter((b) => !groupsDrawn.has(b.dataset.group)).map(fill));
    check(topFills.every((f) => !restFills.has(f)), 'no other block shares a top answer\'s colour');
    const swatches = ownRows.map((r) => getComputedStyle(document.querySelector('.legend li[data-group="' + r.dataset.group + '"] .swatch')).backgroundColor);
    check(swatches.length === ownRows.length && new Set(swatches).size === swatches.length, 'the legend\'s top swatches are distinct');
    const others = rows.length - ownRows.length;
    check(others === 0 ? !document.querySelector('.legend li[data-group="other"]')
                       : document.querySelectorAll('.legend li').length <= 9 + 1 + 5,
          'the rest of the answers have one legend entry (' + others + ' answers)');

  });
  part('rows', () => {
    // Each row of the chart against the table of its periods, and laid out.
    const table = { day: '#days', week: '#weeks', month: '#months' }[resolution];
    const tableRows = new Map(Array.from(document.querySelectorAll(table + ' tbody tr')).map((r) => [r.dataset.firstDay, r]));
    check(chartRows.length === tableRows.size, 'a chart row for each row of ' + table + ' (' + chartRows.length + ')');
    for (const day of chartRows) {
      const row = tableRows.get(day.dataset.firstDay);
      const drawn = sum(Array.from(day.querySelectorAll('rect')));
      const t = row ? Number(row.dataset.tracked) + Number(row.dataset.unanswered) + Number(row.dataset.notRunning) +
                      Number(row.dataset.away || 0) + Number(row.dataset.paused || 0) +
                      Number(row.dataset.notMatching || 0) : -1;
      check(drawn === t, 'row ' + day.dataset.firstDay + ': chart ' + drawn + ' s, table ' + t + ' s');
      check(day.querySelector('svg').getBoundingClientRect().width > 100, 'row ' + day.dataset.firstDay + ': drawn wide');
    }
    // The autumn change: a day of 25 hours, a week or an October an hour longer.
    const autumn = { day: '90000', week: String(7 * 86400 + 3600), month: String(31 * 86400 + 3600) }[resolution];
    check(chartRows.some((d) => d.dataset.length === autumn), 'the autumn change has a ' + resolution + ' an hour longer');
    // Away and paused time are painted in colours of their own.
    for (const kind of ['away', 'paused']) {
      const block = blocks.find((b) => b.dataset.kind === kind);
      const paint = block ? fill(block) : '';
      const others = new Set(blocks.filter((b) => b.dataset.kind !== kind).map(fill));
      check(block && paint !== 'none' && !others.has(paint), kind + ': painted in a colour of its own (' + paint + ')');
    }
  });
  part('days off', () => {
    // Days off: the working days the page names; time not answered on other
    // days drawn apart from that of working days.
    const workdays = document.querySelector('#workdays').dataset.workdays;
    check(workdays === (window.expectedWorkdays || 'Mon-Fri'), 'working days ' + workdays);
    const offBlocks = blocks.filter((b) => b.classList.contains('dayoff'));
    const offFills = new Set(offBlocks.map(fill));
    const workFills = new Set(blocks.filter((b) => !b.classList.contains('dayoff') && b.dataset.kind !== 'answer').map(fill));
    check(offBlocks.length > 0 && [...offFills].every((f) => f !== 'none' && !workFills.has(f)),
          'days off drawn apart (' + offBlocks.length + ' blocks, ' + [...offFills].join(' ') + ')');
    check(offBlocks.every((b) => ['unanswered', 'not running'].includes(b.dataset.kind)), 'only unanswered time is a day off');
    if (resolution === 'day') {
      const names = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
      for (const day of chartRows) {
        const weekday = names[new Date(day.dataset.firstDay + 'T12:00:00Z').getUTCDay()];
        const off = !window.workdayNames.includes(weekday);
        const rested = Array.from(day.querySelectorAll('rect')).filter((b) => ['unanswered', 'not running'].includes(b.dataset.kind));
        check(day.classList.contains('dayoff') === off && rested.every((b) => b.classList.contains('dayoff') === off),
              'row ' + day.dataset.firstDay + ' (' + weekday + '): ' + (off ? 'a day off' : 'a working day'));
      }
    }
  });
  part('targets', () => {
    // Left and over are the difference from the tracked time.
    const tracked = Number(document.querySelector('#totals tfoot tr[data-kind="tracked"]').dataset.seconds);
    for (const row of Array.from(document.querySelectorAll('#targets tbody tr'))) {
      const [target, done, left, over] = ['target', 'done', 'left', 'over'].map((k) => Number(row.dataset[k]));
      check(done === tracked && left === Math.max(target - done, 0) && over === Math.max(done - target, 0),
            'target per ' + row.dataset.per + ': ' + target + ' s, done ' + done + ', left ' + left + ', over ' + over);
    }
    for (const row of Array.from(document.querySelectorAll('#days tbody tr[data-target]'))) {
      const d = row.dataset;
      check(Number(d.left) - Number(d.over) === Number(d.target) - Number(d.tracked),
            'day ' + d.firstDay + ': left and over against target ' + d.target + ' s');
    }
  });
  part('painted', () => {
    const visible = blocks.filter((b) => width(b) >= 600 * (resolution === 'day' ? 1 : 30));
    check(visible.every((b) => b.getBoundingClientRect().width > 0 && b.getBoundingClientRect().height > 0),
          'blocks of ten minutes a day and more are painted (' + visible.length + ')');

  });
  // The table of periods by answers (--table): each row's cells and other
  // add up to its total, that is the period's tracked time; the total row
  // adds up each column, and a column's total is its answer's.
  part('table', () => {
    const table = document.querySelector('#table');
    if (!table) return;
    const tracked = Number(document.querySelector('#totals tfoot tr[data-kind="tracked"]').dataset.seconds);
    const secondsOf = (el) => Number(el.dataset.seconds);
    const periodRows = new Map(Array.from(document.querySelectorAll('#periods tbody tr, #days tbody tr'))
      .map((r) => [r.closest('section').id + ' ' + r.dataset.firstDay, r]));
    const periodRow = (day) => periodRows.get('periods ' + day) || periodRows.get('days ' + day);
    const bodyRows = Array.from(table.querySelectorAll('tbody tr'));
    check(bodyRows.length > 0, 'table: has rows (' + bodyRows.length + ')');
    const sums = new Map();
    let totalSum = 0;
    for (const row of bodyRows) {
      const parts = Array.from(row.querySelectorAll('td.cell, td.other'));
      const total = secondsOf(row.querySelector('td.total'));
      check(parts.reduce((a, td) => a + secondsOf(td), 0) === total, 'table: ' + row.dataset.firstDay + ' adds up to ' + total);
      const period = periodRow(row.dataset.firstDay);
      check(period && Number(period.dataset.tracked) === total, 'table: ' + row.dataset.firstDay + ' total is the period\'s tracked time');
      for (const td of parts) {
        const key = td.classList.contains('other') ? 'other' : td.dataset.group;
        sums.set(key, (sums.get(key) || 0) + secondsOf(td));
        check(td.textContent === fmt(secondsOf(td)), 'table: cell label ' + td.textContent);
      }
      totalSum += total;
    }
    const foot = table.querySelector('tfoot tr');
    for (const td of Array.from(foot.querySelectorAll('td.cell, td.other'))) {
      const key = td.classList.contains('other') ? 'other' : td.dataset.group;
      check(secondsOf(td) === (sums.get(key) || 0), 'table: column ' + key + ' adds up to ' + secondsOf(td));
      if (key !== 'other') {
        const summary = document.querySelector('#totals tbody tr[data-group="' + key + '"]');
        check(summary && Number(summary.dataset.seconds) === secondsOf(td), 'table: column ' + key + ' is its answer\'s total');
      }
    }
    check(secondsOf(foot.querySelector('td.total')) === totalSum && totalSum === tracked, 'table: the corner is the tracked total ' + tracked);
    check(table.querySelectorAll('thead th.name').length === foot.querySelectorAll('td.cell').length, 'table: a heading per column');
  });
  part('safety', () => {
    // Nothing from the log ran or became an element.
    check(document.scripts.length === 1, 'one script in the page: this check');
    check(document.querySelectorAll('img, iframe, object, embed').length === 0, 'no element from an answer');
    check(window.pwned === undefined, 'the script in an answer did not run');
    check(document.querySelector('#totals').textContent.includes('<script>window.pwned=1<\/script>'),
          'the script in an answer is shown as text');
    check(document.querySelector('#totals').textContent.includes('"Quotes" & \'apostrophes\''),
          'quotes and ampersands are shown as typed');

  });
  part('width', () => {
    // Nothing scrolls sideways, the page nor a table in it.
    const viewport = window.innerWidth;
    check(document.documentElement.scrollWidth <= viewport,
          'the page is ' + document.documentElement.scrollWidth + ' px wide in a window of ' + viewport + ' px');
    const wide = Array.from(document.querySelectorAll('.scroll')).filter((s) => s.scrollWidth > s.clientWidth);
    check(wide.length === 0, 'no table scrolls sideways' + wide.map((s) => ' ' + s.parentElement.id + ' ' + s.scrollWidth).join(''));
  });

  const failed = results.filter((r) => r.startsWith('FAIL')).length;
  const pre = document.createElement('pre');
  pre.id = 'check-result';
  pre.textContent = results.join('\n') + '\n' + (results.length - failed) + ' passed, ' + failed + ' failed\n';
  document.body.appendChild(pre);
  console.log('page check: ' + (results.length - failed) + ' passed, ' + failed + ' failed');
})();
